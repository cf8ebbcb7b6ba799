// Headless simulation of shipped levels played by the automatic player, one 0.02 s physics
// step a frame: an early and a late level of each hero, a level of the sticky-jump hero, two
// bonus runs and ten simulated minutes of an endless run. The automatic player is timed apart from the frames it drives.
// Counters per run:
//   cpu_frames_per_s  frames per second of CPU time spent in frames (the player's time left out)
//   frame_us          mean frame (steady clock); box2d_us the Box2D step inside it
//   frame_to_box2d    frame / Box2D step; engine_game_us = frame_us - box2d_us
//   worst_frame_ms, frames_over_1ms, peak_MB (the process's resident peak)
// Aims: at least 30,000 frames/s (20,000 at the least), peak under 150 MB, frame at most 4x
// its Box2D step, game and engine under 20 us.
// Loading the scene is left out. Run on a quiet machine, or compare medians of repetitions.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

#include "app/Register.h"
#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "tests/gameplay/levels/LevelRunner.h"
// The automatic player is test support; the benchmark builds it in.
#include "tests/gameplay/levels/AutoPlayer.cpp"

namespace {

using Clock = std::chrono::steady_clock;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Prepare() {
    static std::once_flag once;
    std::call_once(once, [] { game::RegisterAll(); });
    engine::Log::SetEcho(false);
    engine::MainThread::MarkCurrentAsMain();
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    engine::Paths::SetPersistentDataDir(std::filesystem::temp_directory_path() / "bench_levels_data");
    engine::ProjectSettings::Get().Load(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json");
    engine::assets::Resources::ClearCache();
    engine::platform::Platform::Reset();
    EventManager::ClearAll();
    DataManager::ResetForTests();
    CoinManager::ResetCoins();
}

struct Totals {
    std::int64_t frames = 0;
    double frameSeconds = 0;      // steady clock, frames only
    double playerSeconds = 0;     // steady clock, the automatic player only
    double cpuSeconds = 0;        // thread CPU time over the runs (frames and player)
    double box2dSeconds = 0;
    double worstFrame = 0;
    std::int64_t over1ms = 0;
    bool finished = true;
};

// One run of the scene; endless runs go on for `distance` units or `maxFrames`.
void Run(benchmark::State& state, const std::string& scene, bool endless, float distance, int maxFrames) {
    Totals t;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare();
        auto world = std::make_unique<engine::World>();
        world->time().fixedDeltaTime = 0.02;
        engine::Random::InitState(7);
        const bool loaded = engine::scene::SceneManager::LoadSceneNow(scene);
        if (!loaded) {
            state.SkipWithError("level scene missing");
            break;
        }
        // The first frame brings up the scene's objects (their Start); it belongs to the load.
        engine::platform::Platform::Tick(0.02);
        world->Step(0.02);
        engine::physics::PhysicsWorld::SetStepTiming(true);
        state.ResumeTiming();
        const double cpuStart = ThreadCpuSeconds();
        Clock::time_point frameStart;
        const auto r = levelplay::PlayLoadedLevel(
            endless, distance, maxFrames,
            [&] {
                frameStart = Clock::now();
                engine::platform::Platform::Tick(0.02);
                world->Step(0.02);
                const double s = Seconds(Clock::now() - frameStart);
                t.frameSeconds += s;
                t.worstFrame = std::max(t.worstFrame, s);
                if (s > 1e-3) ++t.over1ms;
            },
            [&](Clock::duration player) { t.playerSeconds += Seconds(player); });
        t.cpuSeconds += ThreadCpuSeconds() - cpuStart;
        state.PauseTiming();
        t.box2dSeconds += static_cast<double>(engine::physics::PhysicsWorld::Box2DStepNanoseconds()) * 1e-9;
        engine::physics::PhysicsWorld::SetStepTiming(false);
        t.frames += r.frames;
        t.finished &= endless || r.finished;
        world.reset();
        EventManager::ClearAll();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(std::max<std::int64_t>(t.frames, 1));
    // The player's share of the CPU time is taken as its share of the steady clock.
    const double frameCpu = t.cpuSeconds * (t.frameSeconds / std::max(1e-12, t.frameSeconds + t.playerSeconds));
    state.counters["cpu_frames_per_s"] = frames / std::max(1e-12, frameCpu);
    state.counters["frames_per_run"] = frames / static_cast<double>(state.iterations());
    state.counters["frame_us"] = t.frameSeconds / frames * 1e6;
    state.counters["box2d_us"] = t.box2dSeconds / frames * 1e6;
    state.counters["engine_game_us"] = (t.frameSeconds - t.box2dSeconds) / frames * 1e6;
    state.counters["frame_to_box2d"] = t.frameSeconds / std::max(1e-12, t.box2dSeconds);
    state.counters["player_us"] = t.playerSeconds / frames * 1e6;
    state.counters["worst_frame_ms"] = t.worstFrame * 1e3;
    state.counters["frames_over_1ms"] = static_cast<double>(t.over1ms) / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["finished"] = t.finished ? 1 : 0;
}

void BM_Level(benchmark::State& state, const char* scene) { Run(state, scene, false, 0, 20000); }
void BM_Bonus(benchmark::State& state, const char* scene) { Run(state, scene, true, 400, 20000); }
// Ten simulated minutes at 50 frames a second, unless the hero falls first.
void BM_Endless(benchmark::State& state, const char* scene) { Run(state, scene, true, 1e9f, 30000); }

BENCHMARK_CAPTURE(BM_Level, swiftail_early, "level_swiftail_01")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level, swiftail_late, "level_swiftail_30")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level, skywyn_early, "level_skywyn_02")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level, skywyn_late, "level_skywyn_33")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level, grappo_early, "level_grappo_03")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level, grappo_late, "level_grappo_35")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Level, grappo_sticky, "level_grappo_30")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Bonus, swiftail_bonus, "scene_b.1_swiftail")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Bonus, skywren_bonus, "scene_b.5_skywren")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Endless, grappo_endless_10min, "scene_b.3_grappo")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
