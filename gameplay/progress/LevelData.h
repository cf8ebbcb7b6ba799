#pragma once
#include <cstdint>
#include <string>

// The progress record of one level. Field order is the progress file's member order.
struct LevelData {
    std::string ID; // the level's ID; equal to the key the record is stored under
    bool Complete = false;
    bool SwyftBonus = false;   // amulet of SWIFTAIL found in some run
    bool WrynBonus = false;    // ... of SKYWYN
    bool GrapploBonus = false; // ... of GRAPPO
    std::int32_t StarRating = 0; // best of all runs, 0 to 3
    std::int32_t LevelScore = 0; // best of all runs
    bool SwyftBonusLast = false;
    bool WrynBonusLast = false;
    bool GrapploBonusLast = false;
    std::int32_t StarRatingLast = 0;
    std::int32_t LevelScoreLast = 0;

    LevelData() = default;
    explicit LevelData(std::string id) : ID(std::move(id)) {}

    // Logs every field in one block.
    void LogResults() const;

    bool operator==(const LevelData&) const = default;
};
