#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One value per hero. The names are the progress file's map keys.
enum class GameCharacter {
    SWIFTAIL = 0,
    SKYWYN = 1,
    GRAPPO = 2,
};

inline constexpr std::array<std::string_view, 3> GAME_CHARACTER_NAMES = {"SWIFTAIL", "SKYWYN", "GRAPPO"};

// The member's name; empty for a value outside the enumeration.
std::string_view GameCharacterName(GameCharacter character);
std::optional<GameCharacter> ParseGameCharacter(std::string_view name);
// Whether the value is one of the three heroes.
bool IsGameCharacter(GameCharacter character);

// One catalogue entry. Built once by the catalogue and never changed afterwards.
struct GameLevel {
    std::string Scene;
    GameCharacter Character = GameCharacter::SWIFTAIL;
    std::string ID;
    std::string cover;
    std::string chapterid; // empty for the first chapter
    bool isCreated = true;
    bool isBonus = false;
    float starPercentageONE = 0.05f;
    float starPercentageTWO = 0.7f;
    float starPercentageTHREE = 0.92f;

    // The monetisation sub-trigger: the cover without "levelselect_" and the hero
    // suffixes ("16" for "levelselect_16_skywren", "bonus3" for "levelselect_bonus3_swiftail").
    std::string SubTrigger() const;

    // Stars (0 to 3) for a run's coin fraction: a star level is reached only when the
    // fraction is strictly above its threshold. Compared as 32-bit floats, like the
    // thresholds, so 7 of 10 coins against 0.7 is not above it. NaN reaches none.
    int StarRating(float coinFraction) const;

    // Coins collected over coins available as 32-bit floats: NaN for 0 of 0,
    // +/-infinity for a non-zero count of none available.
    static float CoinFraction(std::int32_t coinsCollected, std::int32_t coinsAvailable);
};
