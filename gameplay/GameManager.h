#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "gameplay/GameManagerStatics.h"
#include "gameplay/progress/LevelCatalogue.h"

class LevelManager;

// The one long-lived gameplay component: the level catalogue, the player's current choice and
// the current level run. Levels start, restart and finish through a monetisation trigger
// first. The first game manager becomes `instance` and survives scene loads; a later one
// destroys itself at once, so the first keeps its catalogue and its run.
class GameManager : public engine::Behaviour, public GameManagerStatics {
public:
    // The single live game manager; reads null until one exists.
    static inline engine::Ref<GameManager> instance;

    // Developer shortcuts for updateFromGameManagerShortcuts; all off.
    static inline bool UNLOCK_ALL_LEVELS = false;
    static inline bool UNLOCK_ALL_LEVELS_BUT_LAST = false;
    static inline bool UNLOCK_ALL_AMULETS = false;
    static inline bool UNLOCK_ALL_AMULETS_BUT_LAST = false;
    static inline bool RESET_DATA_ON_LOAD = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

    // --- level flow ---
    // Asks the "LevelStart" trigger; when it grants, the level starts through "Transition".
    // A request made while another start, restart or finish waits is ignored.
    void createLevelManager(const GameLevel& gameLevel, bool tutorialLevel);
    // The hero's tutorial level in chapter 0; nothing without an instance.
    static void StartCharacterTutorialLevel(GameCharacter character);
    void HandleLevelStartMMComplete(bool success);
    void restartLevel();
    void handleRestartLevelAdEnd(bool success);
    void finishCurrentLevel();
    void handleFinishLevelAdEnd(bool success);
    void QuitLevel();
    void NextLevel();
    // Makes a new run for the level the current one.
    std::shared_ptr<LevelManager> setLevelManager(const GameLevel& gameLevel);
    // The level-completed analytics event.
    void EndLevel();
    static std::string getOpenSceneName();
    static bool DoesLevelSceneExist(const std::string& sceneid);
    // Whether a start, restart or finish is waiting for its trigger or its scene load.
    bool IsLevelRequestPending() const { return _requestPending; }

    void init();
    void InitCallback() {}
    static void OnHideGame(bool) {}
    void updateFromGameManagerShortcuts();
    void unlockCharacterLevels(GameCharacter character);
    void unlockCharacterAmulets(GameCharacter character);

    // The current level run; null until the first level start.
    std::shared_ptr<LevelManager> LM;
    float prevTime = 0;

    const LevelCatalogue& Catalogue() const { return _catalogue; }
    const auto& LevelsSwiftail() const { return _catalogue.LevelsSwiftail(); }
    const auto& LevelsSkywyn() const { return _catalogue.LevelsSkywyn(); }
    const auto& LevelsGrappo() const { return _catalogue.LevelsGrappo(); }
    const auto& levelBonusSwiftail() const { return _catalogue.levelBonusSwiftail(); }
    const auto& levelBonusSkywyn() const { return _catalogue.levelBonusSkywyn(); }
    const auto& levelBonusGrappo() const { return _catalogue.levelBonusGrappo(); }

    // --- catalogue lookups over the instance's catalogue; empty or none without an instance ---
    static std::span<const GameLevel> GetCharacterLevels(GameCharacter character);
    static std::span<const GameLevel> GetCharacterBonusLevels(GameCharacter character);
    // chapterNr 1, 2, 3 select those chapters; any other value the first chapter.
    static std::span<const GameLevel> GetCharacterLevelsByChapterNr(GameCharacter character, int chapterNr);
    // The hero's bonus level of SELECTED_CHAPTER: the third chapter's for 2, none for 3, else the second's.
    static const GameLevel* GetCharacterBonusLevel(GameCharacter character);
    static const GameLevel* GetCharacterLevelById(GameCharacter character, std::string_view levelID);
    static const GameLevel* GetGameLevelBySceneName(std::string_view sceneName);
    static const GameLevel* GetBonusGameLevelBySceneName(std::string_view sceneName);
    // "Bonus", or the 1-based position as two digits ("01", "37"); none when not the hero's.
    static std::optional<std::string> GetCharacterLevelIndexAsString(GameCharacter character, const GameLevel& level);
    static std::string GetActiveCharacterString();
    static std::string GetCharacterString(GameCharacter character);

    // The game's one way of sending an analytics event: one event named `eventType` with the
    // parameter `eventLabel` = `eventValue`. Silent until GameData::CanUseAnalytics is set;
    // failures of the analytics service are logged, never passed on.
    static void TrackEvent(const std::string& eventType, const std::string& eventLabel, const std::string& eventValue);

private:
    engine::Coroutine InitAfterFrame();
    // The level the flow acts on: the one last asked for, else the run's own (a level scene
    // opened directly); null when there is neither.
    const GameLevel* FlowLevel() const;
    // Marks a request pending and asks the monetisation manager; without a manager the request
    // completes at once with success.
    void RequestTrigger(const std::string& trigger, const std::string& subTrigger,
                        void (GameManager::*handler)(bool));
    // The request ends once the scene load asked for in this frame has run.
    void EndRequestAfterSceneLoad();
    void TrackLevelEvent(const std::string& eventName, const GameLevel* level);

    LevelCatalogue _catalogue;
    std::optional<GameLevel> _cachedGameLevel;
    bool _cachedIsTutorialLevel = false;
    bool _requestPending = false;
};
