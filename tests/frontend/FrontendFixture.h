/*
 * Runs a small version of the game around one front-end screen and records what it does as lines
 * of text. SetUp builds an asset folder, loads a minimal Menu scene with the services and puts in
 * a monetisation manager and an analytics service that record their calls. Triggers, analytics
 * events and scene loads all go through Note into gTrail, which points to the fixture's own trail
 * while a test runs; Saw and Count search it. Saved progress takes another path: Record fills
 * DataManager before a screen opens, and ProgressFile reads back what was written. Much of this
 * state is static, so both SetUp and TearDown put it back.
 */
#pragma once
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/DataManager.h"
#include "localisation/LanguageController.h"
#include "monetisation/MonetisationManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace frontendtest {

namespace fs = std::filesystem;
using Trail = std::vector<std::string>;

// What the player and the studio would see, in order: scene loads, level-start triggers and
// game analytics events ("game <event> <parameter>=<value>").
inline Trail* gTrail = nullptr;
inline void Note(const std::string& line) {
    // With no fixture running the pointer is null and the line is dropped, so a late call from the
    // analytics service does no harm.
    if (gTrail) gTrail->push_back(line);
}

// Answers every trigger at once with success.
class InstantTriggers final : public Orvex::MonetisationManager::MonetisationManager {
public:
    void EventTrigger(const std::string& triggerID, const std::string& subTriggerID,
                      std::function<void(bool)> callback) override {
        // Noted before the hold check, so a trigger that is still waiting for its answer is
        // counted too.
        Note("trigger " + triggerID + " " + subTriggerID);
        if (hold) {
            held.push_back(std::move(callback));
            return;
        }
        if (callback) callback(true);
    }
    // When true, callbacks are kept in held instead of being answered. A test can then act while a
    // level start is pending and give the answer itself.
    bool hold = false;
    std::vector<std::function<void(bool)>> held;
};

class GameEvents final : public engine::platform::AnalyticsService {
public:
    void CheckDependencies(CheckCallback done) override { done(engine::platform::DependencyStatus::Available); }
    void LogEvent(const std::string& name, const engine::platform::AnalyticsParameters& parameters) override {
        std::string line = "game " + name;
        // The event "button" with the parameter Button=Pause_On becomes "game button
        // Button=Pause_On". Further parameters follow in the container's own order, each after a
        // space.
        for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
        Note(line);
    }
};

// The services and the game manager in a first scene, the shipped pictures, texts and
// templates, and the shipped front-end scenes; a level start stops at an empty "Transition".
class FrontendTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gTrail = &trail;
        // Progress, hero, chapter and screen name are statics that outlive a test, so they are set
        // before any scene can read them.
        DataManager::ResetForTests();
        GameManager::userSelectedCharacter = GameCharacter::SWIFTAIL;
        GameManager::SELECTED_CHAPTER = 0;
        GameManager::CurrentActiveScreen = "Splash";
        const fs::path shipped = GAME_ASSETS_DIR;
        // Resources are linked as a whole, while the scenes below are copied one by one into the
        // test's own folder. A scene that is not shipped is skipped, because copy_file throws on a
        // missing source as it does on an existing target.
        fs::create_directory_symlink(shipped / "Resources", dir / "assets" / "Resources");
        for (const char* scene : {"CharacterSelect", "ChapterSelect", "LevelSelect", "LevelCoverFlow", "BonusUnlock", "GameComplete"})
            if (fs::exists(shipped / "scenes" / (std::string(scene) + ".json")))
                fs::copy_file(shipped / "scenes" / (std::string(scene) + ".json"), dir / "assets" / "scenes" / (std::string(scene) + ".json"));
        // The ref 2 in StartupItems points to the object with id 2, the GameService, so the ids
        // and the reference must change together.
        WriteScene("Menu", {{"objects",
                             {{{"id", 1}, {"name", "AppController"},
                               {"components", {{{"type", "Brackenfold::BaseAppController"}, {"StartupItems", {{{"ref", 2}}}}}}}},
                              {{"id", 2}, {"name", "GameService"}, {"components", {{{"type", "GameService"}}}}},
                              {{"id", 3}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}}}}});
        const nlohmann::json empty = {{"objects", nlohmann::json::array()}};
        for (const char* scene : {"Transition", "Landing"}) WriteScene(scene, empty);
        // Set before Menu loads, so the services that start with that scene already find the
        // recording analytics.
        engine::platform::Platform::SetAnalytics(std::make_unique<GameEvents>());
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Menu"));
        GameService::Data()->CanUseAnalytics = true;
        triggers = engine::GameObject::Create("MonetisationManager", nullptr)->AddComponent<InstantTriggers>();
        // Tests load further scenes, and without this the trigger manager would go with the scene
        // it was made in and leave the triggers pointer dangling.
        engine::GameObject::DontDestroyOnLoad(&triggers->gameObject());
        sceneListener = engine::scene::SceneManager::AddSceneLoadedListener([](const std::string& name) { Note("scene " + name); });
        Step(2);
        ASSERT_NE(GameManager::instance.get(), nullptr);
        // Cleared as the last step, so a test starts with an empty trail and start-up events
        // cannot satisfy Saw or raise Count.
        trail.clear();
    }
    void TearDown() override {
        engine::scene::SceneManager::RemoveSceneLoadedListener(sceneListener);
        // The trail dies with the fixture while gTrail is global, so the pointer is dropped before
        // the engine is torn down.
        gTrail = nullptr;
        // A pausing test can leave the time scale at 0, which would freeze timed steps in the next
        // test.
        engine::Time::SetTimeScale(1);
        LanguageController::ResetForTests();
        DataManager::ResetForTests();
        EngineTest::TearDown();
        GameManager::SELECTED_CHAPTER = 0;
        GameManager::userSelectedCharacter = GameCharacter::SWIFTAIL;
    }

    // Loads a shipped screen now and lets it start.
    void Open(const std::string& scene) {
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow(scene));
        Step(1);
    }
    // The index counts from 0 over all of the hero's levels, so index 3 is the level named "_04".
    // It must lie inside the hero's list.
    const GameLevel& Level(GameCharacter hero, size_t index) const { return GameManager::GetCharacterLevels(hero)[index]; }
    // Records a finished level as the progress file would hold it.
    static LevelData& Record(const GameLevel& level, int stars = 1, bool amulet = false, int score = 100) {
        auto record = std::make_shared<LevelData>(level.ID);
        record->Complete = true;
        record->StarRating = stars;
        record->LevelScore = score;
        if (amulet) {
            if (level.Character == GameCharacter::SWIFTAIL) record->SwyftBonus = true;
            if (level.Character == GameCharacter::SKYWYN) record->WrynBonus = true;
            if (level.Character == GameCharacter::GRAPPO) record->GrapploBonus = true;
        }
        return *DataManager::LDC().LevelData.set(level.ID, record);
    }
    // Matches a whole line, parameters included, whereas Count matches the beginning of a line.
    bool Saw(const std::string& line) const { return std::find(trail.begin(), trail.end(), line) != trail.end(); }
    long Count(const std::string& prefix) const {
        // rfind with position 0 can match only at the start, so the prefix "game button" counts
        // "game button Button=Pause_On" but not a line that has those words further in.
        return std::count_if(trail.begin(), trail.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    std::string ProgressFile() const {
        // Pending changes may exist only in memory, so they are written out before the file is
        // read. If the file does not exist the result is an empty string.
        DataManager::Flush();
        std::ifstream in(DataManager::FilePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    Trail trail;
    InstantTriggers* triggers = nullptr;
    int sceneListener = 0;
};

} // namespace frontendtest
