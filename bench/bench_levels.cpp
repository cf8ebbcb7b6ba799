// Headless simulation speed of a full regular level played by the automatic player: simulated
// frames per wall-clock second (one 0.02 s physics step a frame), and the process's peak
// memory. Aims: at least 10,000 frames per second, under 150 MB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "tests/gameplay/levels/LevelRunner.h"
// The automatic player is test support; the benchmark builds it in.
#include "tests/gameplay/levels/AutoPlayer.cpp"

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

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

// state.range(0): the level's number in Swiftail's list (1 to 37).
void BM_FullRegularLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string scene = std::string("level_swiftail_") + (n < 10 ? "0" : "") + std::to_string(n);
    std::int64_t frames = 0;
    bool finished = true;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare();
        auto world = std::make_unique<engine::World>();
        world->time().fixedDeltaTime = 0.02;
        engine::Random::InitState(7);
        const bool loaded = engine::scene::SceneManager::LoadSceneNow(scene);
        state.ResumeTiming();
        if (!loaded) {
            state.SkipWithError("level scene missing");
            break;
        }
        const auto r = levelplay::PlayLoadedLevel(false, 0, 20000, [&] {
            engine::platform::Platform::Tick(0.02);
            world->Step(0.02);
        });
        frames += r.frames;
        finished &= r.finished;
        state.PauseTiming();
        world.reset();
        EventManager::ClearAll();
        state.ResumeTiming();
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_run"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["finished"] = finished ? 1 : 0;
}
// Wall time, as the aim is stated; loading the scene is left out of the timing.
BENCHMARK(BM_FullRegularLevel)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
