/*
 * Steps the engine frame by frame and checks how GameState drives registered behaviours, and how
 * pausing, delayed calls and idle play act on them. The fixture loads the real Splash scene, whose
 * start-up creates the services, and takes the GameState from there. A small behaviour counts the
 * calls it gets, and tests compare the counts before and after some frames. A frame is a sixtieth
 * of a second, so frame counts stand for times. The manifest test at the end needs no engine and
 * works on plain folders.
 */
#include "support/EngineTest.h"

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "framework/BrackenBehaviour.h"
#include "framework/GameService.h"
#include "framework/GameState.h"

#include <fstream>

namespace {
namespace fs = std::filesystem;
using Brackenfold::GameState;

// Counts the calls it receives. Its Update passes on to UpdateIdle so that the idle time runs with
// the frames.
class Driven : public Brackenfold::BrackenBehaviour {
public:
    void UpdateLoop() override { ++updates; }
    void FixedUpdateLoop() override { ++fixedUpdates; }
    void PlayIdle() override { ++idles; }
    void Update() override { UpdateIdle(); }
    void AllowIdle() { _canPlayIdle = true; }
    int updates = 0, fixedUpdates = 0, idles = 0;
};

class GameStateTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        fs::copy_file(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes/Splash.json",
                      dir / "assets/scenes/Splash.json");
        ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Splash"));
        state = Brackenfold::Services::State();
        ASSERT_NE(state, nullptr);
    }
    GameState* state = nullptr;
};

TEST_F(GameStateTest, DrivesRegisteredBehavioursAfterTheirFirstTenthOfASecond) {
    auto* go = engine::GameObject::Create("Driven");
    auto* driven = go->AddComponent<Driven>();
    Step(3);  // 0.05 s: not registered yet
    EXPECT_EQ(state->BehaviourCount(), 0u);
    // Nine frames in all make 0.15 s, past the tenth of a second after which a behaviour is
    // registered.
    Step(6);
    EXPECT_EQ(state->BehaviourCount(), 1u);
    state->RegisterBehaviour(driven);
    EXPECT_EQ(state->BehaviourCount(), 1u);

    const int updates = driven->updates, fixed = driven->fixedUpdates;
    // Disabling stops UpdateLoop but not FixedUpdateLoop, and the behaviour stays registered.
    driven->set_enabled(false);
    Step(6);
    EXPECT_EQ(driven->updates, updates);
    EXPECT_GT(driven->fixedUpdates, fixed);

    engine::GameObject::DestroyImmediate(go);
    // The entry must be gone as soon as the object is, or GameState would go on to drive a
    // destroyed behaviour.
    EXPECT_EQ(state->BehaviourCount(), 0u);
    EXPECT_FALSE(state->IsPaused());
}

TEST_F(GameStateTest, PauseStopsTheDrivenStepsAndTheClock) {
    auto* driven = engine::GameObject::Create("Driven")->AddComponent<Driven>();
    // Seven frames are about 0.12 s, so the behaviour is registered before the pause.
    Step(7);
    int paused = 0, resumed = 0;
    state->GamePaused.Add([&] { ++paused; });
    state->GameResumed.Add([&] { ++resumed; });

    state->PauseGame(true);
    EXPECT_TRUE(state->IsPaused());
    EXPECT_TRUE(driven->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    const int updates = driven->updates;
    Step(3);
    EXPECT_EQ(driven->updates, updates);

    state->PauseGame(false);
    EXPECT_FALSE(driven->IsPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    Step();
    EXPECT_GT(driven->updates, updates);
    EXPECT_EQ(paused, 1);
    EXPECT_EQ(resumed, 1);
}

// The first call would fire 0.5 s after it was made. Replaced after 15 frames (0.25 s), it is
// silent when 20 more bring it to 0.58 s. The second call then has about 0.17 s left, which the 30
// paused frames do not use up and the last 15 do.
TEST_F(GameStateTest, DelayedCallWaitsWhilePausedAndKeepsOnePerKey) {
    auto* driven = engine::GameObject::Create("Driven")->AddComponent<Driven>();
    int fired = 0;
    driven->DelayedCall("ping", [&] { ++fired; }, 0.5f);
    Step(15);
    driven->DelayedCall("ping", [&] { fired += 10; }, 0.5f);  // replaces the first
    Step(20);
    EXPECT_EQ(fired, 0);
    // The handler is called directly instead of pausing the game, so the clock keeps running and
    // only the behaviour's own pause holds the call back.
    driven->GameService_State_GamePaused();
    Step(30);
    EXPECT_EQ(fired, 0);
    driven->GameService_State_GameResumed();
    Step(15);
    EXPECT_EQ(fired, 10);
    driven->DelayedCall("now", [&] { ++fired; }, 0.f);
    // A delay of zero runs the call before DelayedCall returns; no frame is stepped here.
    EXPECT_EQ(fired, 11);
}

TEST_F(GameStateTest, IdlePlaysOnceItsTimeIsUp) {
    auto* driven = engine::GameObject::Create("Driven")->AddComponent<Driven>();
    driven->AllowIdle();
    // Two frames more than 15 s, enough for one idle and too few for a second.
    Step(15 * 60 + 2);
    EXPECT_EQ(driven->idles, 1);
    int index = 2;
    // The index is moved on before it is used and wraps round: from 2 in a list of three it goes
    // to 0.
    EXPECT_EQ(Brackenfold::BrackenBehaviour::GetNextIdleSounds({"a", "b", "c"}, index), "a");
    EXPECT_EQ(index, 0);
}

TEST(ManifestCopy, CopiesListedFilesAndRefusesEscapes) {
    const fs::path root = fs::temp_directory_path() / ("manifest_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path shipped = root / "app" / "shipped", persistent = root / "home" / "persistent";
    fs::create_directories(shipped / "web");
    std::ofstream(shipped / "web/index.html") << "new page";
    // This is where "/../escaped.txt" leads from the shipped folder. As the source exists, only
    // the refusal can keep it from being copied.
    std::ofstream(root / "app" / "escaped.txt") << "outside";
    fs::create_directories(persistent / "web");
    std::ofstream(persistent / "web/kept.css") << "good copy";

    engine::LogCapture log;
    // One line is copied, one has no source, one climbs out of the folder, one is still absolute
    // without its first slash, and the empty one is passed over. That makes one copy and two
    // refusals.
    const std::string manifest = "/web/index.html\n/web/kept.css\n/../escaped.txt\n//etc/hostname\n\n";
    EXPECT_EQ(GameState::CopyManifestFiles(shipped, persistent, manifest), 1);
    EXPECT_EQ(engine::ReadFile(persistent / "web/index.html"), "new page");
    // The source is missing: the good copy stays instead of being replaced by nothing.
    EXPECT_EQ(engine::ReadFile(persistent / "web/kept.css"), "good copy");
    EXPECT_FALSE(fs::exists(root / "home" / "escaped.txt"));
    EXPECT_EQ(log.Count("Manifest: refused path"), 2);
    fs::remove_all(root);
}

} // namespace
