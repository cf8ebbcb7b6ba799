/*
 * Exercises GameManager through its static functions, first with no instance and then with one
 * brought in by loading a scene. The scenes are small JSON files written into the test's own
 * directory, so a lookup result depends on the catalogue held by the manager and on the static
 * SELECTED_CHAPTER. Because statics outlive a test, the fixture puts the chapter back to 0 on both
 * sides of it. The last test swaps analytics services under TrackEvent and reads the log and the
 * event file to see what got through.
 */
#include "support/EngineTest.h"

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "gameplay/GameManager.h"

#include <filesystem>
#include <stdexcept>

namespace {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::scene::SceneManager;

class GameManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameManager::SELECTED_CHAPTER = 0;
    }
    // Services installed by a test are dropped while the engine fixture still stands, so the next
    // test does not inherit them.
    void TearDown() override {
        GameManager::SELECTED_CHAPTER = 0;
        engine::platform::Platform::Reset();
        EngineTest::TearDown();
    }
    void WriteManagerScene(const std::string& name) {
        WriteScene(name, {{"objects", {{{"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}}}}});
    }
};

// With no instance, list lookups answer an empty list and single lookups answer nullptr, so a
// caller can ask before a manager has been loaded.
TEST_F(GameManagerTest, LookupsAnswerNoneWithoutAnInstance) {
    EXPECT_FALSE(GameManager::instance);
    EXPECT_TRUE(GameManager::GetCharacterLevels(GameCharacter::SWIFTAIL).empty());
    EXPECT_TRUE(GameManager::GetCharacterBonusLevels(GameCharacter::SKYWYN).empty());
    EXPECT_EQ(GameManager::GetCharacterBonusLevel(GameCharacter::GRAPPO), nullptr);
    EXPECT_EQ(GameManager::GetGameLevelBySceneName("level_swiftail_01"), nullptr);
    EXPECT_EQ(GameManager::GetCharacterLevelById(GameCharacter::SWIFTAIL, "Tutorialw"), nullptr);
}

TEST_F(GameManagerTest, FirstManagerStaysAcrossScenesAndLaterCopiesDestroyThemselves) {
    WriteManagerScene("First");
    WriteManagerScene("Second");
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    GameManager* first = GameManager::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().sceneHandle(), GameObject::kPersistentScene);
    // The address of the first entry is kept, not a copy: comparing it after the second load shows
    // that the catalogue was neither rebuilt nor replaced.
    const GameLevel* tutorial = &GameManager::GetCharacterLevels(GameCharacter::SKYWYN)[0];

    ASSERT_TRUE(SceneManager::LoadSceneNow("Second"));
    // The frame lets the second scene's copy remove itself before the managers are counted.
    Step();
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_EQ(GameObject::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(&GameManager::GetCharacterLevels(GameCharacter::SKYWYN)[0], tutorial);
    EXPECT_EQ(LevelCatalogue::Active(), &first->Catalogue());
}

TEST_F(GameManagerTest, LookupsGoThroughTheInstanceCatalogue) {
    WriteManagerScene("First");
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    EXPECT_EQ(GameManager::GetCharacterLevels(GameCharacter::GRAPPO).size(), 37u);
    // Chapter numbers start at 0, and the first and last chapters asked for here hold seven levels
    // each.
    EXPECT_EQ(GameManager::GetCharacterLevelsByChapterNr(GameCharacter::SWIFTAIL, 0).size(), 7u);
    EXPECT_EQ(GameManager::GetCharacterLevelsByChapterNr(GameCharacter::SWIFTAIL, 7).size(), 7u);
    const GameLevel* level = GameManager::GetGameLevelBySceneName("level_skywyn_10");
    ASSERT_NE(level, nullptr);
    // The ID's number runs one behind the scene's: level_skywyn_10 is level9k, while the index
    // string and the sub-trigger both read "10".
    EXPECT_EQ(level->ID, "level9k");
    EXPECT_EQ(GameManager::GetCharacterLevelIndexAsString(GameCharacter::SKYWYN, *level), "10");
    EXPECT_EQ(level->SubTrigger(), "10");
    // The bonus lookup takes no chapter argument and reads this static instead, so 2 leads to
    // levelb2_grappo.
    GameManager::SELECTED_CHAPTER = 2;
    ASSERT_NE(GameManager::GetCharacterBonusLevel(GameCharacter::GRAPPO), nullptr);
    EXPECT_EQ(GameManager::GetCharacterBonusLevel(GameCharacter::GRAPPO)->ID, "levelb2_grappo");
    // Looking up by ID also reaches bonus levels and must return the same object, since the
    // pointers are compared.
    EXPECT_EQ(GameManager::GetCharacterLevelById(GameCharacter::GRAPPO, "levelb2_grappo"),
              GameManager::GetCharacterBonusLevel(GameCharacter::GRAPPO));
    EXPECT_EQ(GameManager::GetBonusGameLevelBySceneName("scene_b.5_skywren")->ID, "levelb2_skywyn");
    EXPECT_EQ(GameManager::POINTS_PER_COIN, 25);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Splash");
}

// Fails every event, as a broken analytics service might.
class ThrowingAnalytics final : public engine::platform::AnalyticsService {
public:
    void CheckDependencies(CheckCallback done) override { done(engine::platform::DependencyStatus::Available); }
    void LogEvent(const std::string&, const engine::platform::AnalyticsParameters&) override {
        throw std::runtime_error("service down");
    }
};

TEST_F(GameManagerTest, TrackEventIsSilentUntilAnalyticsMayBeUsed) {
    fs::copy_file(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes/Splash.json", dir / "assets/scenes/Splash.json");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
    const fs::path file = dir / "data" / "events.jsonl";
    engine::platform::Platform::SetAnalytics(std::make_unique<engine::platform::LocalAnalytics>(file));
    // Lines logged while the scene loaded would otherwise spoil the exact comparisons below.
    log->Clear();

    GameManager::TrackEvent("app_screen", "Screen", "Landing");
    EXPECT_TRUE(log->Lines().empty());
    // A missing file shows that the service was not asked to record the event, not merely that the
    // log stayed quiet.
    EXPECT_FALSE(fs::exists(file));

    GameService::Data()->CanUseAnalytics = true;
    GameManager::TrackEvent("app_screen", "Screen", "Landing");
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"\u2022\u2022\u2022\u2022 Track Event: Screen - Landing"}));
    auto text = engine::ReadFile(file);
    ASSERT_TRUE(text);
    // The file holds one JSON object per line, so the text is cut at the first newline before
    // parsing.
    auto event = nlohmann::json::parse(text->substr(0, text->find('\n')));
    EXPECT_EQ(event["event"], "app_screen");
    EXPECT_EQ(event["parameters"]["Screen"], "Landing");

    // An exception from the service must not leave TrackEvent; it becomes one log line made of the
    // parameter name, its value and the exception's text.
    engine::platform::Platform::SetAnalytics(std::make_unique<ThrowingAnalytics>());
    log->Clear();
    GameManager::TrackEvent("app_quit", "Application_Quit", "Landing");
    EXPECT_EQ(log->Count("\u2022\u2022\u2022\u2022 Track Event Error : Application_Quit - Landing | service down"), 1);
}

} // namespace
