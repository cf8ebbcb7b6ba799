/*
 * Carries level starts, restarts and finishes through a monetisation trigger and answers catalogue
 * lookups for the live instance. A request passes through RequestTrigger, which raises
 * _requestPending and later calls the matching handler; the handler changes the run or the scene,
 * and EndRequestAfterSceneLoad lowers the flag. Until then further requests are dropped, so the
 * cached level and LM are not changed by a second request. Playtime and app events leave through
 * TrackEvent, level events through TrackLevelEvent and the monetisation manager.
 */
#include "gameplay/GameManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "frontend/screens/CharSelectButton.h"
#include "frontend/widgets/PauseButton.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelManager.h"
#include "localisation/LanguageController.h"
#include "monetisation/MonetisationManager.h"

#include <exception>

namespace {
using MM = Orvex::MonetisationManager::MonetisationManager;
constexpr float ONE_HOUR = 3600.0f;
} // namespace

void GameManager::Awake() {
    if (instance && instance.get() != this) {
        // Nothing may touch a member after this call, as the object is destroyed at once; hence
        // the immediate return.
        engine::GameObject::DestroyImmediate(&gameObject());
        return;
    }
    instance = this;
    // Hands out a pointer to a member of this object, so OnDestroy has to replace it with null
    // before the member goes.
    LevelCatalogue::SetActive(&_catalogue);
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    StartCoroutine(InitAfterFrame());
}

void GameManager::init() { StartCoroutine(InitAfterFrame()); }

engine::Coroutine GameManager::InitAfterFrame() {
    co_await engine::NextFrame();
    // Starts the playtime comparison from the current clock. Calling init() after the first hour
    // therefore does not report that hour again.
    prevTime = engine::Time::time();
    LanguageController::Init();
}

void GameManager::Update() {
    const float now = engine::Time::time();
    // Fires on the frame that crosses the hour: with prevTime 3599.99 and now 3600.01 it sends the
    // event, and in the next frame prevTime is already past the limit.
    if (prevTime < ONE_HOUR && now >= ONE_HOUR) TrackEvent("playtime", "Playtime", "1h");
    prevTime = now;
}

// The handlers do not look at the direction of the change.
void GameManager::OnApplicationPause(bool) {
    if (instance.get() == this) TrackEvent("app_pause", "Application_Pause", CurrentActiveScreen);
}

void GameManager::OnApplicationFocus(bool) {
    if (instance.get() == this) TrackEvent("app_resume", "Application_Resume", CurrentActiveScreen);
}

void GameManager::OnApplicationQuit() {
    if (instance.get() == this) TrackEvent("app_quit", "Application_Quit", CurrentActiveScreen);
}

// --- level flow ---

void GameManager::createLevelManager(const GameLevel& gameLevel, bool tutorialLevel) {
    // Checked before the cache is written, so a request still waiting finds its own level when its
    // handler runs.
    if (_requestPending) {
        engine::Log::Warning("A level request is pending; the start of " + gameLevel.ID + " is ignored");
        return;
    }
    // The level is copied because the trigger may answer long after the caller's reference has
    // gone. Both cached fields must be set before RequestTrigger, which can run the handler before
    // it returns.
    _cachedGameLevel = gameLevel;
    _cachedIsTutorialLevel = tutorialLevel;
    TrackLevelEvent("TestGroupLevelSelected", &*_cachedGameLevel);
    RequestTrigger("LevelStart", gameLevel.SubTrigger(), &GameManager::HandleLevelStartMMComplete);
}

void GameManager::StartCharacterTutorialLevel(GameCharacter character) {
    if (!instance) return;
    // Set ahead of the request, because HandleLevelStartMMComplete stores SELECTED_CHAPTER
    // together with the last level played.
    SELECTED_CHAPTER = 0;
    const GameLevel* tutorial = nullptr;
    for (const GameLevel& level : instance->GetCharacterLevels(character)) {
        // The tutorial is recognised by its empty chapter id; the first such level in catalogue
        // order is taken.
        if (level.chapterid.empty()) {
            tutorial = &level;
            break;
        }
    }
    if (!tutorial) {
        engine::Log::Error("No tutorial level for " + GetCharacterString(character));
        return;
    }
    instance->createLevelManager(*tutorial, true);
}

void GameManager::HandleLevelStartMMComplete(bool success) {
    if (!success || !_cachedGameLevel) {
        // No scene load follows a refusal, so the flag is lowered here directly instead of at the
        // end of the frame. For a tutorial start the hero buttons also get their clicked flag
        // back.
        _requestPending = false;
        if (_cachedIsTutorialLevel)
            for (auto* button : engine::GameObject::FindObjectsOfType<Assets::scripts::ui::CharSelectButton>())
                button->clicked = false;
        return;
    }
    const GameLevel level = *_cachedGameLevel;
    TrackLevelEvent("TestGroupLevelStarted", &level);
    engine::Log::Info("LOADING NEW LEVEL : " + level.ID);
    setLevelManager(level)->StartLevel();
    DataManager::setLastLevelPlayed(userSelectedCharacter, level.ID, SELECTED_CHAPTER);
    EndRequestAfterSceneLoad();
}

void GameManager::restartLevel() {
    const GameLevel* level = FlowLevel();
    // A level can be known while LM is still null, namely between the first start request and its
    // grant, so both are tested.
    if (!level || !LM) {
        engine::Log::Error("No level run to restart");
        return;
    }
    if (_requestPending) {
        engine::Log::Warning("A level request is pending; the restart of " + level->ID + " is ignored");
        return;
    }
    // Comes after the pending check, so an ignored restart leaves pausing as it was. It must also
    // come before RequestTrigger: without a monetisation manager the handler runs inside that call
    // and allows pausing again, which a later false would undo.
    if (auto* pause = engine::GameObject::FindObjectOfType<PauseButton>()) pause->canPause = false;
    RequestTrigger("LevelRestart", level->SubTrigger(), &GameManager::handleRestartLevelAdEnd);
}

// The trigger's result is not looked at: the restart goes ahead whether it succeeded or not. The
// time scale returns to 1 first, whatever it was when the restart was asked for.
void GameManager::handleRestartLevelAdEnd(bool) {
    engine::Log::Info("handleRestartLevelAdEnd()");
    engine::Time::SetTimeScale(1);
    TrackLevelEvent("TestGroupLevelRestarted", FlowLevel());
    if (LM) LM->RestartLevel();
    if (auto* pause = engine::GameObject::FindObjectOfType<PauseButton>()) pause->canPause = true;
    EndRequestAfterSceneLoad();
}

void GameManager::finishCurrentLevel() {
    if (_requestPending) {
        engine::Log::Warning("A level request is pending; the finish is ignored");
        return;
    }
    const GameLevel* level = FlowLevel();
    // A finish is possible without a known level; the trigger then gets an empty sub-trigger.
    RequestTrigger("LevelFinish", level ? level->SubTrigger() : std::string(), &GameManager::handleFinishLevelAdEnd);
}

// Also goes ahead whatever the result. The bonus screen opens only when the hero's amulets of the
// chapter are complete and its bonus is not yet unlocked; otherwise level select loads. Hero and
// chapter are read now, not when the finish was requested.
void GameManager::handleFinishLevelAdEnd(bool) {
    engine::Log::Info("handleFinishLevelAdEnd()");
    LevelDataCollection& ldc = DataManager::LDC();
    if (ldc.areCharacterAmuletsCollected(userSelectedCharacter, SELECTED_CHAPTER) &&
        !ldc.hasUnlockedBonus(userSelectedCharacter, SELECTED_CHAPTER))
        engine::scene::SceneManager::LoadScene("BonusUnlock");
    else
        NextLevel();
    EndRequestAfterSceneLoad();
}

// Only reports the cancellation; the run in LM and the open scene stay as they are.
void GameManager::QuitLevel() { TrackLevelEvent("TestGroupLevelCancelled", FlowLevel()); }

void GameManager::NextLevel() { engine::scene::SceneManager::LoadScene("LevelSelect"); }

std::shared_ptr<LevelManager> GameManager::setLevelManager(const GameLevel& gameLevel) {
    // The previous run lives on only as long as someone else still holds a shared pointer to it.
    LM = std::make_shared<LevelManager>(gameLevel);
    return LM;
}

void GameManager::EndLevel() { TrackLevelEvent("TestGroupLevelCompleted", FlowLevel()); }

std::string GameManager::getOpenSceneName() { return engine::scene::SceneManager::GetActiveSceneName(); }

// Looks at the scenes loaded at this moment, so a scene that exists but is not loaded gives false.
bool GameManager::DoesLevelSceneExist(const std::string& sceneid) {
    const engine::World& world = engine::World::Current();
    for (int handle : world.LoadedScenes())
        if (world.SceneName(handle) == sceneid) return true;
    return false;
}

const GameLevel* GameManager::FlowLevel() const {
    // The cache is never emptied once filled, so the run's own level counts only before the first
    // start request. The pointer is borrowed, and the next start overwrites what it points to.
    if (_cachedGameLevel) return &*_cachedGameLevel;
    return LM ? &LM->gameLevel() : nullptr;
}

void GameManager::RequestTrigger(const std::string& trigger, const std::string& subTrigger,
                                 void (GameManager::*handler)(bool)) {
    // Raised before anything can call back. A handler run inside this function may lower the flag,
    // and raising it afterwards would block every later request.
    _requestPending = true;
    engine::Ref<GameManager> self(this);
    auto callback = [self, handler](bool success) {
        // The callback holds a reference to the manager, not a bare this, so an answer that comes
        // after the manager's destruction does nothing.
        if (GameManager* manager = self.get()) (manager->*handler)(success);
    };
    MM* manager = MM::Instance.get();
    if (!manager) {
        engine::Log::Warning("No monetisation manager: " + trigger + " goes ahead");
        callback(true);
        return;
    }
    manager->EventTrigger(trigger, subTrigger, std::move(callback));
}

// Keeps the flag up for the rest of the frame, so a second finish in the same frame is still
// dropped. Handlers call it last, once their load has been asked for.
void GameManager::EndRequestAfterSceneLoad() {
    // Queued after the load, which is queued to the end of this frame as well.
    engine::Ref<GameManager> self(this);
    engine::World::Current().AtEndOfFrame([self] {
        if (GameManager* manager = self.get()) manager->_requestPending = false;
    });
}

void GameManager::TrackLevelEvent(const std::string& eventName, const GameLevel* level) {
    MM* manager = MM::Instance.get();
    // Without a manager the event is dropped, whereas RequestTrigger lets the flow continue in
    // that case.
    if (!manager) return;
    manager->TrackMonetisationEvent(eventName, {{"LevelNumber", level ? level->ID : std::string()}});
}

// --- developer shortcuts ---

void GameManager::updateFromGameManagerShortcuts() {
    // Each shortcut works once, as its flag is lowered on use. The reset comes first, so unlocks
    // asked for in the same call are written after it and survive.
    if (RESET_DATA_ON_LOAD) {
        RESET_DATA_ON_LOAD = false;
        DataManager::resetSavedData();
    }
    constexpr GameCharacter heroes[] = {GameCharacter::SWIFTAIL, GameCharacter::GRAPPO, GameCharacter::SKYWYN};
    if (UNLOCK_ALL_LEVELS || UNLOCK_ALL_LEVELS_BUT_LAST) {
        // The helper reads the flags itself, so they are lowered only after all three heroes;
        // lowering them earlier would turn "all but last" into "all".
        for (GameCharacter hero : heroes) unlockCharacterLevels(hero);
        UNLOCK_ALL_LEVELS = UNLOCK_ALL_LEVELS_BUT_LAST = false;
    }
    if (UNLOCK_ALL_AMULETS || UNLOCK_ALL_AMULETS_BUT_LAST) {
        for (GameCharacter hero : heroes) unlockCharacterAmulets(hero);
        UNLOCK_ALL_AMULETS = UNLOCK_ALL_AMULETS_BUT_LAST = false;
    }
}

void GameManager::unlockCharacterLevels(GameCharacter character) {
    auto levels = GetCharacterLevels(character);
    // With 12 levels "all but last" handles 11, and it wins if both flags are set. The empty check
    // stops 0 - 1 from wrapping round to a huge unsigned count.
    const size_t count = UNLOCK_ALL_LEVELS_BUT_LAST && !levels.empty() ? levels.size() - 1 : levels.size();
    for (size_t i = 0; i < count; ++i) {
        auto record = DataManager::loadLevelData(levels[i].ID);
        record->LevelScoreLast = 0;
        record->LevelScore = 0;
        DataManager::saveLevelData(*record);
    }
}

void GameManager::unlockCharacterAmulets(GameCharacter character) {
    auto levels = GetCharacterLevels(character);
    auto setAll = [](LevelData& record, bool on) { record.SwyftBonus = record.WrynBonus = record.GrapploBonus = on; };
    for (size_t i = 0; i < levels.size(); ++i) {
        const bool last = i + 1 == levels.size();
        // Here the full unlock wins if both flags are set. Otherwise the last level has its
        // amulets taken away, but only if a record already exists; none is made just to hold false
        // values.
        if (UNLOCK_ALL_AMULETS || !last) {
            auto record = DataManager::loadLevelData(levels[i].ID);
            setAll(*record, true);
            DataManager::saveLevelData(*record);
        } else if (auto record = DataManager::LDC().FindLevelData(levels[i].ID)) {
            engine::Log::Info("DDDUUU");
            setAll(*record, false);
            DataManager::saveLevelData(*record);
        }
    }
}

void GameManager::OnDestroy() {
    // A duplicate destroyed in Awake must not clear the catalogue and instance that belong to the
    // first manager.
    if (instance.get() == this) {
        LevelCatalogue::SetActive(nullptr);
        instance.reset();
    }
}

// The span only views levels owned by the instance, so it must not be kept beyond the manager's
// life.
std::span<const GameLevel> GameManager::GetCharacterLevels(GameCharacter character) {
    return instance ? instance->_catalogue.GetCharacterLevels(character) : std::span<const GameLevel>{};
}

std::span<const GameLevel> GameManager::GetCharacterBonusLevels(GameCharacter character) {
    return instance ? instance->_catalogue.GetCharacterBonusLevels(character) : std::span<const GameLevel>{};
}

std::span<const GameLevel> GameManager::GetCharacterLevelsByChapterNr(GameCharacter character, int chapterNr) {
    return instance ? instance->_catalogue.GetCharacterLevelsByChapterNr(character, chapterNr)
                    : std::span<const GameLevel>{};
}

const GameLevel* GameManager::GetCharacterBonusLevel(GameCharacter character) {
    return instance ? instance->_catalogue.GetCharacterBonusLevel(character) : nullptr;
}

const GameLevel* GameManager::GetCharacterLevelById(GameCharacter character, std::string_view levelID) {
    return instance ? instance->_catalogue.GetCharacterLevelById(character, levelID) : nullptr;
}

const GameLevel* GameManager::GetGameLevelBySceneName(std::string_view sceneName) {
    return instance ? instance->_catalogue.GetGameLevelBySceneName(sceneName) : nullptr;
}

const GameLevel* GameManager::GetBonusGameLevelBySceneName(std::string_view sceneName) {
    return instance ? instance->_catalogue.GetBonusGameLevelBySceneName(sceneName) : nullptr;
}

std::optional<std::string> GameManager::GetCharacterLevelIndexAsString(GameCharacter character,
                                                                      const GameLevel& level) {
    if (!instance) return std::nullopt;
    return instance->_catalogue.GetCharacterLevelIndexAsString(character, level);
}

// Unlike the lookups above, this and GetCharacterString use static catalogue functions and work
// without an instance.
std::string GameManager::GetActiveCharacterString() { return LevelCatalogue::GetActiveCharacterString(); }

std::string GameManager::GetCharacterString(GameCharacter character) {
    return LevelCatalogue::GetCharacterString(character);
}

void GameManager::TrackEvent(const std::string& eventType, const std::string& eventLabel,
                             const std::string& eventValue) {
    GameData* data = GameService::Data();
    if (!data || !data->CanUseAnalytics.load()) return;
    engine::Log::Info("\u2022\u2022\u2022\u2022 Track Event: " + eventLabel + " - " + eventValue);
    // Both handlers are needed, since the second also stops exceptions not derived from
    // std::exception from reaching callers such as OnApplicationQuit.
    try {
        engine::platform::Platform::Analytics().LogEvent(eventType, {{eventLabel, eventValue}});
    } catch (const std::exception& e) {
        engine::Log::Error("\u2022\u2022\u2022\u2022 Track Event Error : " + eventLabel + " - " + eventValue + " | " +
                           e.what());
    } catch (...) {
        engine::Log::Error("\u2022\u2022\u2022\u2022 Track Event Error : " + eventLabel + " - " + eventValue +
                           " | unknown error");
    }
}
