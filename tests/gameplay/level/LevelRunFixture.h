/*
 * Sets up whole-level runs: it boots the services from a small scene, records analytics as text
 * and opens level files under a chosen scene name. SetUp has to finish before a level is opened,
 * since the analytics switch lives in the data of the booted service. A test then calls OpenLevel,
 * steps with PlayUntil or Frames, and reads the state through the static lookups. Those look up
 * the object afresh at each call, so they follow the scene now loaded.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "gameplay/GameManager.h"
#include "gameplay/controller/GameController.h"
#include "gameplay/heroes/Swiftail.h"
#include "gameplay/progress/LevelManager.h"
#include "gameplay/ui/EndLevelPane.h"
#include "localisation/LanguageController.h"
#include "tests/gameplay/level/LevelFixture.h"

namespace leveltest {

// Game analytics as "type label=value" lines.
class AnalyticsLines final : public engine::platform::AnalyticsService {
public:
    // Keeps a reference to the list, which must therefore outlive the service.
    explicit AnalyticsLines(std::vector<std::string>& lines) : lines_(lines) {}
    // Answers inside the call, so nothing has to wait for the check.
    void CheckDependencies(CheckCallback done) override { done(engine::platform::DependencyStatus::Available); }
    // One line for each event, with the parameters in the order of their container, such as "level
    // SWIFTAIL_01=Fail".
    void LogEvent(const std::string& name, const engine::platform::AnalyticsParameters& parameters) override {
        std::string line = name;
        for (const auto& [k, v] : parameters) line += " " + k + "=" + v;
        lines_.push_back(line);
    }

private:
    std::vector<std::string>& lines_;
};

// The shipped test levels, opened directly under a catalogue scene name after the services
// and with analytics on; the shipped pictures are linked in.
class LevelRunTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        namespace fs = std::filesystem;
        // These are links to the shipped folders, not copies: anything written below them lands in
        // the shipped assets. UsePicture is of no use for them here, as its source and target
        // would be the same file.
        for (const char* folder : {"ui", "level", "collectables", "heroes", "backgrounds", "villains", "Prefabs"})
            fs::create_directory_symlink(fs::path(GAME_ASSETS_DIR) / "Resources" / folder,
                                         dir / "assets" / "Resources" / folder);
        GameManager::userSelectedCharacter = GameCharacter::SWIFTAIL;
        GameManager::SELECTED_CHAPTER = 0;
        engine::platform::Platform::SetAnalytics(std::make_unique<AnalyticsLines>(analytics));
        WriteScene("Boot", json{{"objects", {{{"id", 1}, {"name", "AppController"},
                                              {"components", {{{"type", "Brackenfold::BaseAppController"},
                                                               {"StartupItems", {{{"ref", 2}}}}}}}},
                                             {{"id", 2}, {"name", "GameService"}, {"components", {{{"type", "GameService"}}}}}}}});
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Boot"));
        // Needs the Boot scene, whose GameService supplies this data.
        GameService::Data()->CanUseAnalytics = true;
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        LanguageController::ResetForTests();
        LevelTest::TearDown();
    }
    // Loads tests/gameplay/level/scenes/<file>.json as the scene `sceneName`.
    void OpenLevel(const std::string& file, const std::string& sceneName) {
        std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tests/gameplay/level/scenes/" + file + ".json");
        ASSERT_TRUE(in) << file;
        WriteScene(sceneName, json::parse(in));
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow(sceneName));
        Frames(1);
        // Drops what opening the level reported, so a test compares just the lines that follow.
        analytics.clear();
    }
    // Steps until `done` or `frames` have run, tapping once when the hero first reaches each x.
    int PlayUntil(const std::function<bool()>& done, int frames, std::vector<float> tapAtX = {}) {
        // Index of the next tap. It only moves forward, so the list must be in ascending order,
        // and a hero that respawns behind a spot does not tap there again.
        size_t next = 0;
        for (int f = 0; f < frames; ++f) {
            // Asked before each step, so 0 means that it held from the start, and tests asking for
            // more than 0 rule that out. The state after the last step is not asked about: with 3
            // frames the checks fall after 0, 1 and 2 steps.
            if (done()) return f;
            if (auto* h = hero(); h && next < tapAtX.size() && h->transform().position().x >= tapAtX[next]) {
                engine::input::Input::InjectTap({960, 540});
                ++next;
            }
            Frames(1);
        }
        return -1;
    }
    static GameController* controller() { return engine::GameObject::FindObjectOfType<GameController>(); }
    // `true` includes inactive objects, as a dead hero is inactive and tests still read its
    // position and health.
    static Swiftail* hero() { return engine::GameObject::FindObjectOfType<Swiftail>(true); }
    static Assets::scripts::ui::EndLevelPane* pane() {
        return engine::GameObject::FindObjectOfType<Assets::scripts::ui::EndLevelPane>(true);
    }
    // Being active is not enough: the pane must also have reached its visible position exactly.
    static bool PaneShown() {
        auto* p = pane();
        return p && p->gameObject().activeInHierarchy() && p->transform().localPosition() == p->visiblePos;
    }
    static LevelManager* LM() {
        GameManager* gm = GameManager::instance.get();
        return gm ? gm->LM.get() : nullptr;
    }
    static const GameLevel& Regular() { return GameManager::GetCharacterLevels(GameCharacter::SWIFTAIL)[0]; }
    static const GameLevel& Bonus() { return GameManager::GetCharacterBonusLevels(GameCharacter::SWIFTAIL)[0]; }

    std::vector<std::string> analytics;
};

} // namespace leveltest
