/*
 * Writes a progress record to the log as readable text, the latest run's values after the kept
 * ones.
 */
#include "gameplay/progress/LevelData.h"

#include "engine/core/Log.h"

namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
} // namespace

// Joins all lines into one string and logs it once, so other messages can't land between the
// fields.
void LevelData::LogResults() const {
    std::string text = "!!========== LEVEL COMPLETE ==========!!\n";
    text += "ID : " + ID + "\n";
    // The std::string wrapper is needed because two C strings can't be joined with +.
    text += std::string("Complete : ") + Flag(Complete) + "\n";
    text += std::string("SwyftBonus : ") + Flag(SwyftBonus) + "\n";
    text += std::string("WrynBonus : ") + Flag(WrynBonus) + "\n";
    text += std::string("GrapploBonus : ") + Flag(GrapploBonus) + "\n";
    text += "StarRating : " + std::to_string(StarRating) + "\n";
    text += "LevelScore : " + std::to_string(LevelScore) + "\n";
    text += std::string("SwyftBonusLast : ") + Flag(SwyftBonusLast) + "\n";
    text += std::string("WrynBonusLast : ") + Flag(WrynBonusLast) + "\n";
    text += std::string("GrapploBonusLast : ") + Flag(GrapploBonusLast) + "\n";
    text += "StarRatingLast : " + std::to_string(StarRatingLast) + "\n";
    text += "LevelScoreLast : " + std::to_string(LevelScoreLast);
    engine::Log::Info(text);
}
