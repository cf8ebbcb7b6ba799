/*
 * Carries one run of a level from the transition scene to the saved result. StartLevel zeroes the
 * counters and loads the transition, EndTransition opens the level's scene, EndStage adds up the
 * counts, and SaveLevelData turns them into score, stars and amulets. Saving before EndStage would
 * score the run without that stage's coins.
 */
#include "gameplay/progress/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManagerStatics.h"
#include "gameplay/progress/DataManager.h"

#include <sstream>
#include <utility>

namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }

// Stream formatting drops trailing zeros: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
} // namespace

LevelManager::LevelManager(GameLevel level) : _gameLevel(std::move(level)) {}

// The reset sits here and not in StartNextStage, so calling the latter alone keeps the counts
// gathered so far.
void LevelManager::StartLevel() {
    _coinsCollected = _coinsAvailable = 0;
    _swyftBonusCollected = _wrynBonusCollected = _grapploBonusCollected = 0;
    StartNextStage();
}

void LevelManager::RestartLevel() { StartLevel(); }

void LevelManager::StartNextStage() { engine::scene::SceneManager::LoadScene("Transition"); }

void LevelManager::EndTransition() {
    // A level scene that cannot be opened would leave the player on the transition's blank
    // screen with nothing to tap: the level select is shown instead.
    engine::World::Current().AtEndOfFrame([scene = _gameLevel.Scene] {
        if (engine::scene::SceneManager::LoadSceneNow(scene)) return;
        engine::Log::Error("The level " + scene + " could not be opened; back to the level select");
        engine::scene::SceneManager::LoadSceneNow("LevelSelect");
    });
}

void LevelManager::EndStage(std::int32_t coinsCollected, std::int32_t coinsRegistered,
                            std::int32_t bonusItemsCollected) {
    // Adds instead of assigning, so several stages sum up: 10 of 20 coins, then 5 of 10, make 15
    // of 30.
    _coinsCollected += coinsCollected;
    _coinsAvailable += coinsRegistered;
    switch (_gameLevel.Character) {
    case GameCharacter::SWIFTAIL: _swyftBonusCollected += bonusItemsCollected; break;
    case GameCharacter::SKYWYN: _wrynBonusCollected += bonusItemsCollected; break;
    case GameCharacter::GRAPPO: _grapploBonusCollected += bonusItemsCollected; break;
    }
}

// Saving the same run twice gives the same record, because bests are only raised and found amulets
// only added.
std::shared_ptr<LevelData> LevelManager::SaveLevelData(bool logResults) {
    std::shared_ptr<LevelData> record = DataManager::loadLevelData(_gameLevel.ID);

    // 32-bit arithmetic as stored; the product wraps rather than overflowing.
    const auto score = static_cast<std::int32_t>(static_cast<std::int64_t>(_coinsCollected) *
                                                 GameManagerStatics::POINTS_PER_COIN);
    // The last score is overwritten even by a worse run: with a best of 300, a run of 200 leaves
    // 200 here and 300 in LevelScore.
    record->LevelScoreLast = score;
    if (score > record->LevelScore) record->LevelScore = score;

    engine::Log::Info("!!========== LEVEL CHECK ==========!!\nStars One : " + FloatText(_gameLevel.starPercentageONE) +
                      "\nStars Two : " + FloatText(_gameLevel.starPercentageTWO) +
                      "\nStars Three : " + FloatText(_gameLevel.starPercentageTHREE));

    const float fraction = GameLevel::CoinFraction(_coinsCollected, _coinsAvailable);
    const int stars = _gameLevel.StarRating(fraction);
    record->StarRatingLast = stars;
    if (stars > record->StarRating) record->StarRating = stars;

    // Only the counter of the level's own hero can grow in EndStage, so the other two flags come
    // out false.
    record->SwyftBonusLast = _swyftBonusCollected > 0;
    record->WrynBonusLast = _wrynBonusCollected > 0;
    record->GrapploBonusLast = _grapploBonusCollected > 0;
    // The Last flags must be set before these lines, which merge them into the kept ones.
    record->SwyftBonus = record->SwyftBonus || record->SwyftBonusLast;
    record->WrynBonus = record->WrynBonus || record->WrynBonusLast;
    record->GrapploBonus = record->GrapploBonus || record->GrapploBonusLast;
    // Set on every save, whatever the star rating.
    record->Complete = true;

    if (logResults) outputResults(*record, fraction);
    DataManager::saveLevelData(*record);
    return record;
}

// Prints the run's Last values rather than the bests, so the record must already hold this run's
// results.
void LevelManager::outputResults(const LevelData& levelData, float percent) const {
    engine::Log::Info("!!========== LEVEL COMPLETE ==========!!\n\nCOINS COLLECTED : " +
                      std::to_string(_coinsCollected) + "\nCOINS AVAILABLE : " + std::to_string(_coinsAvailable) +
                      "\nCOINS PERCENT : " + FloatText(percent) +
                      "\nSTAR RATING : " + std::to_string(levelData.StarRatingLast) +
                      "\nLEVEL SCORE : " + std::to_string(levelData.LevelScoreLast) +
                      "\n\nGRAPPLO BONUS : " + Flag(levelData.GrapploBonusLast) +
                      "\nSWYFT BONUS : " + Flag(levelData.SwyftBonusLast) +
                      "\nWRYN BONUS  : " + Flag(levelData.WrynBonusLast));
}
