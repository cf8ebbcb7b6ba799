#pragma once
#include "gameplay/progress/GameLevel.h"
#include "gameplay/progress/LevelData.h"

#include <cstdint>
#include <memory>
#include <string>

// One run of one level: the transition into the level's scene, the counts the level
// controller reports at the end of the stage, and the score, stars and amulets they give,
// merged into the level's progress record. A plain object held by the game manager, so it
// outlives the scene changes of the run. Main thread only.
class LevelManager final {
public:
    explicit LevelManager(GameLevel level);

    const std::string& ID() const { return _gameLevel.ID; }
    const GameLevel& gameLevel() const { return _gameLevel; }
    GameCharacter CurrentCharacter() const { return _gameLevel.Character; }
    std::int32_t SwyftBonusCollected() const { return _swyftBonusCollected; }
    std::int32_t WrynBonusCollected() const { return _wrynBonusCollected; }
    std::int32_t GrapploBonusCollected() const { return _grapploBonusCollected; }
    std::int32_t CoinsCollected() const { return _coinsCollected; }
    void CoinsCollected(std::int32_t value) { _coinsCollected = value; }
    std::int32_t CoinsAvailable() const { return _coinsAvailable; }
    void CoinsAvailable(std::int32_t value) { _coinsAvailable = value; }

    // Zero the counters, then load "Transition" (end of frame).
    void StartLevel();
    void RestartLevel();
    void StartNextStage();
    // Called by the transition screen once its fades have run: loads the level's scene at the
    // end of the frame, or the level select when that scene cannot be opened.
    void EndTransition();
    // Adds the stage's counts; amulets count for the level's own hero.
    void EndStage(std::int32_t coinsCollected, std::int32_t coinsRegistered, std::int32_t bonusItemsCollected);
    // Scores the run, merges it into the level's record (bests kept, found amulets kept) and
    // writes the progress file. The answer is the record the progress cache holds.
    std::shared_ptr<LevelData> SaveLevelData(bool logResults);
    void outputResults(const LevelData& levelData, float percent) const;

    void LoadLevel() {}
    void destroy() {}

private:
    GameLevel _gameLevel;
    std::int32_t _coinsCollected = 0;
    std::int32_t _coinsAvailable = 0;
    std::int32_t _swyftBonusCollected = 0;
    std::int32_t _wrynBonusCollected = 0;
    std::int32_t _grapploBonusCollected = 0;
};
