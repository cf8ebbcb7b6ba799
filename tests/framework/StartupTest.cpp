/*
 * Checks start-up from the first scene to the ready line. BaseAppController sets up the objects in
 * its StartupItems, each reports back through SetupComplete, and the ready line is logged once
 * when the last has reported. Some tests load the real Splash scene and look at the services it
 * creates; others write small scenes with probe objects that report at once or only when told to.
 * The rest cover the release logger, the signing passwords and an app started straight into a
 * level.
 */
#include "support/EngineTest.h"

#include "engine/app/App.h"
#include "engine/core/Files.h"
#include "engine/reflect/Type.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "framework/AbstractStartupObject.h"
#include "framework/BF_BuildSettings.h"
#include "framework/BF_Globals.h"
#include "framework/BaseAppController.h"
#include "framework/BuildSettingsData.h"
#include "framework/GameData.h"
#include "framework/GameResources.h"
#include "framework/GameService.h"
#include "framework/GameState.h"
#include "gameplay/GameManager.h"
#include "audio/SoundManager.h"
#include "localisation/CMS.h"

#include <cstdlib>
#include <fstream>

namespace {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::scene::SceneManager;

constexpr const char* READY = " - GameServices Ready - ";

// Reports inside its own Setup.
class ReportsAtOnce : public Brackenfold::AbstractStartupObject {
public:
    // The base Setup receives the controller, so it has to run before the report is made.
    void Setup(Brackenfold::BaseAppController* controller) override {
        AbstractStartupObject::Setup(controller);
        SetupComplete();
    }
};

// Reports when told to, some frames later.
class ReportsLater : public Brackenfold::AbstractStartupObject {
public:
    // Leaves out the report, so the controller keeps waiting until a test calls SetupComplete. The
    // counter shows that the object was started, and how often.
    void Setup(Brackenfold::BaseAppController* controller) override {
        AbstractStartupObject::Setup(controller);
        ++setups;
    }
    int setups = 0;
};

// Scene files name components by their registered type, so the probes must be known before a scene
// with them is loaded.
void RegisterProbes() {
    // SetUp runs for each test, but the registered types last as long as the process, so they are
    // registered just once.
    static bool done = false;
    if (done) return;
    done = true;
    engine::reflect::Type<ReportsAtOnce>("ReportsAtOnce").Base<Brackenfold::AbstractStartupObject>();
    engine::reflect::Type<ReportsLater>("ReportsLater").Base<Brackenfold::AbstractStartupObject>();
}

class StartupTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterProbes();
        // The test's assets folder is its own, so the real scene has to be copied in before it can
        // be loaded by name.
        fs::copy_file(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes/Splash.json",
                      dir / "assets/scenes/Splash.json");
    }
    int ReadyLines() const { return log->Count(READY); }
};

TEST_F(StartupTest, FirstSceneCreatesTheSixServicesInOrderThenReportsOnce) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
    // No frame has been stepped yet: all the services report while the scene is loading.
    EXPECT_EQ(ReadyLines(), 1);

    auto* services = GameObject::FindObjectOfType<GameService>();
    ASSERT_NE(services, nullptr);
    std::vector<std::string> names;
    // The services are children of the GameService object, and their order there is the order in
    // which they were created.
    for (engine::Transform* child : services->transform().children()) names.push_back(child->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"BF_BuildSettings", "SoundManager", "CMS", "GameState", "GameData",
                                               "GameResources"}));

    ASSERT_NE(Brackenfold::Services::BuildSettings(), nullptr);
    EXPECT_EQ(&Brackenfold::Services::BuildSettings()->gameObject().transform().parent()->gameObject(),
              &services->gameObject());
    EXPECT_NE(Brackenfold::Services::Sound(), nullptr);
    EXPECT_NE(Brackenfold::Services::CMS(), nullptr);
    EXPECT_NE(Brackenfold::Services::State(), nullptr);
    ASSERT_NE(GameService::Data(), nullptr);
    EXPECT_FALSE(GameService::Data()->CanUseAnalytics);
    EXPECT_NE(GameService::Resources(), nullptr);

    EXPECT_EQ(Brackenfold::Services::BuildSettings()->platform, BF_BuildPlatforms::iOS);
    EXPECT_EQ(Brackenfold::BF_Globals::PLATFORM_ID, BF_BuildPlatforms::iOS);
    EXPECT_EQ(log->Count("<color=orange>BF_Globals.PLATFORM_ID: iOS</color>"), 1);

    // The ready line comes after the last service's set-up line.
    auto lines = log->Lines();
    auto platform = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find("PLATFORM_ID") != l.npos; });
    auto ready = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find(READY) != l.npos; });
    EXPECT_LT(platform, ready);
    // The app defaults come first, so the start-up controller has the last word on the logger.
    auto defaults = std::find(lines.begin(), lines.end(), "<color=orange>** Platform = iOS</color>");
    // If the defaults line were missing, the search would give the end of the list, which does not
    // come before the platform line, so this fails then too.
    EXPECT_LT(defaults, platform);
    EXPECT_EQ(engine::tween::Tweens::Manager().TweenCapacity(), 500);
    EXPECT_EQ(engine::tween::Tweens::Manager().SequenceCapacity(), 500);

    // Services and the game manager survive the next scene.
    WriteScene("Other", {{"objects", nlohmann::json::array()}});
    // The empty scene replaces the first one, so whatever is still there has outlived its scene.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Other"));
    EXPECT_NE(GameService::Data(), nullptr);
    EXPECT_TRUE(GameManager::instance);
}

// The second load brings the same objects again. The pointers taken before it show that the first
// set stays and the newcomers go, not the other way round, and the log shows that start-up did not
// run twice.
TEST_F(StartupTest, FirstSceneLoadedAgainChangesNothing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
    Step();
    auto* data = GameService::Data();
    auto* state = Brackenfold::Services::State();
    GameManager* manager = GameManager::instance.get();

    ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
    // The frame gives the surplus objects of the second load time to be destroyed before they are
    // counted.
    Step();
    EXPECT_EQ(GameObject::FindObjectsOfType<Brackenfold::Services>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<GameData>().size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(GameService::Data(), data);
    EXPECT_EQ(Brackenfold::Services::State(), state);
    EXPECT_EQ(GameManager::instance.get(), manager);
    EXPECT_EQ(ReadyLines(), 1);
    EXPECT_EQ(log->Count("PLATFORM_ID"), 1);
}

TEST_F(StartupTest, ReadyLineOnceAfterTheLastReport) {
    // A null entry (a dangling scene reference) is skipped rather than holding the start-up up.
    WriteScene("Start", {{"objects",
                          {{{"id", 1}, {"name", "Controller"},
                            {"components",
                             {{{"type", "Brackenfold::BaseAppController"},
                               {"StartupItems", {{{"ref", 2}}, nullptr, {{"ref", 3}}}}}}}},
                           {{"id", 2}, {"name", "Now"}, {"components", {{{"type", "ReportsAtOnce"}}}}},
                           {{"id", 3}, {"name", "Later"}, {"components", {{{"type", "ReportsLater"}}}}}}}});
    // The list refers to objects by id: 2 reports inside its Setup, the null is passed over, and 3
    // stays silent. One report of two is in, so the ready line must wait.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    auto* later = GameObject::Find("Later")->GetComponent<ReportsLater>();
    EXPECT_EQ(later->setups, 1);
    Step(3);
    EXPECT_EQ(ReadyLines(), 0);

    later->SetupComplete();
    EXPECT_EQ(ReadyLines(), 1);
    // A second report, or one from an object that was never started, writes nothing more.
    later->SetupComplete();
    GameObject::Find("Now")->GetComponent<ReportsAtOnce>()->SetupComplete();
    EXPECT_EQ(ReadyLines(), 1);
}

TEST_F(StartupTest, ObjectsReportingInsideSetupStillLetTheOthersStart) {
    // A and B report before C has been set up. If the controller compared the reports with the
    // objects started so far, A's report alone would already look complete; it has to wait for the
    // whole list, so two of three is not enough.
    WriteScene("Start", {{"objects",
                          {{{"id", 1}, {"name", "Controller"},
                            {"components",
                             {{{"type", "Brackenfold::BaseAppController"},
                               {"StartupItems", {{{"ref", 2}}, {{"ref", 3}}, {{"ref", 4}}}}}}}},
                           {{"id", 2}, {"name", "A"}, {"components", {{{"type", "ReportsAtOnce"}}}}},
                           {{"id", 3}, {"name", "B"}, {"components", {{{"type", "ReportsAtOnce"}}}}},
                           {{"id", 4}, {"name", "C"}, {"components", {{{"type", "ReportsLater"}}}}}}}});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    auto* c = GameObject::Find("C")->GetComponent<ReportsLater>();
    EXPECT_EQ(c->setups, 1);
    EXPECT_EQ(ReadyLines(), 0);
    c->SetupComplete();
    EXPECT_EQ(ReadyLines(), 1);
}

// The ready line is written in answer to a report. With no start-up items nobody reports, so it
// does not appear.
TEST_F(StartupTest, EmptyListNeverReports) {
    WriteScene("Start", {{"objects",
                          {{{"name", "Controller"},
                            {"components", {{{"type", "Brackenfold::BaseAppController"}}}}}}}});
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    Step(2);
    EXPECT_EQ(ReadyLines(), 0);
}

// In the second case a release build is asked for no logging and... the rows read as wanted state,
// debug build, result: {false, false} switches the logger off, while {false, true} leaves it on
// because debug builds ignore the request.
TEST(ReleaseLogging, OnlyReleaseBuildsTouchTheLogger) {
    struct Case {
        bool on;
        bool debugBuild;
        bool expected;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        // Switched on before each row, so a logger found off was turned off by the call under
        // test.
        engine::Log::SetEnabled(true);
        Brackenfold::SetReleaseLogging(c.on, c.debugBuild);
        EXPECT_EQ(engine::Log::IsEnabled(), c.expected) << c.on << c.debugBuild;
    }
    // The logger is shared by the whole process, so it is put back on for the tests that follow.
    engine::Log::SetEnabled(true);
}

TEST(BuildSettingsData, SigningPasswordsComeFromTheEnvironmentOnly) {
    // The settings hold the names of environment variables, not the passwords; ReadSecret looks up
    // the value under such a name.
    Brackenfold::BuildSettings::Builder::BuildSettingsData data;
    ::setenv(data.ReleaseKeystorePasswordSetting.c_str(), "from-env", 1);
    EXPECT_EQ(Brackenfold::BuildSettings::Builder::BuildSettingsData::ReadSecret(data.ReleaseKeystorePasswordSetting),
              "from-env");
    ::unsetenv(data.ReleaseKeystorePasswordSetting.c_str());
    // The key password has a variable of its own, which this test does not set. An absent variable
    // gives nullopt, not an empty string.
    EXPECT_EQ(Brackenfold::BuildSettings::Builder::BuildSettingsData::ReadSecret(data.ReleaseKeyPasswordSetting),
              std::nullopt);
}

// A splash stand-in that moves on to "Landing" by itself, by a routine and by a delayed call.
class MovesOnSplash : public engine::Behaviour {
public:
    // Two separate ways of leaving the scene, due after 0.25 s and 0.5 s, so both a running
    // routine and a pending delayed call are put to the test.
    void Start() override {
        StartCoroutine(MoveOn());
        // Invoke finds the method by its name, which is why the test registers "LoadLanding" along
        // with the type.
        Invoke("LoadLanding", 0.5f);
    }
    engine::Coroutine MoveOn() {
        co_await engine::WaitForSeconds(0.25);
        SceneManager::LoadScene("Landing");
    }
    void LoadLanding() { SceneManager::LoadScene("Landing"); }
};

TEST_F(StartupTest, SceneOpenedDirectlyKeepsItsServicesAndIsNotReplaced) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::reflect::Type<MovesOnSplash>("MovesOnSplash")
            .Base<engine::Behaviour>()
            .Method("LoadLanding", &MovesOnSplash::LoadLanding);
    }
    auto splash = nlohmann::json::parse(*engine::ReadFile(dir / "assets/scenes/Splash.json"));
    splash["objects"].push_back({{"name", "Splash"}, {"components", {{{"type", "MovesOnSplash"}}}}});
    WriteScene("Splash", splash);
    WriteScene("Landing", {{"objects", nlohmann::json::array()}});
    WriteScene("level_swiftail_01", {{"objects", nlohmann::json::array()}});

    engine::app::AppConfig config;
    // The first scene brings up the services; the scene named next is the one to be opened
    // directly and kept.
    config.firstScene = "Splash";
    config.scene = "level_swiftail_01";
    config.assetsDir = (dir / "assets").string();
    config.dataDir = (dir / "data").string();
    config.headless = true;
    engine::app::App app(config);
    ASSERT_TRUE(app.Boot());
    EXPECT_TRUE(Brackenfold::BaseAppController::LaunchedIntoScene());
    for (int i = 0; i < 90; ++i) app.Step();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "level_swiftail_01");
    EXPECT_NE(GameService::Data(), nullptr);
    EXPECT_NE(GameManager::GetGameLevelBySceneName("level_swiftail_01"), nullptr);
    // Going through Splash into the level must still count as a single start-up.
    EXPECT_EQ(ReadyLines(), 1);
}

} // namespace
