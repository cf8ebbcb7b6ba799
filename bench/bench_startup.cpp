// Start-up and scene changes.
//   BM_ExecToFirstFrame/headless   the game executable run with --frames 1: exec, the
//                                  splash's load and first frame, and the exit
//   BM_ExecToFirstFrame/window     the same in a window (needs a display: run under xvfb-run)
//   BM_SceneLoadAndFirstFrame/...  one scene's load plus its first frame, headless, in a
//                                  game already up (the splash ran first)
// Aims: the game's own share of start-up at most 40 ms; each scene at most 20 ms.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/Register.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return fs::path(GAME_ASSETS_DIR).parent_path(); }
fs::path DataDir() { return fs::temp_directory_path() / ("bench_startup_" + std::to_string(::getpid())); }

// Runs the game to the end of its first frame and waits for it; false when it failed.
bool RunGame(bool headless) {
    std::vector<std::string> args = {(BuildDir() / "game").string(), "--frames", "1", "--data-dir", DataDir().string()};
    if (headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ExecToFirstFrame(benchmark::State& state) {
    const bool headless = state.range(0) == 0;
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    // The first run makes the data folder and its files, as a first launch does; it is not timed.
    RunGame(headless);
    for (auto _ : state)
        if (!RunGame(headless)) {
            state.SkipWithError("the game failed");
            break;
        }
    std::error_code ec;
    fs::remove_all(DataDir(), ec);
}
BENCHMARK(BM_ExecToFirstFrame)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_SceneLoadAndFirstFrame(benchmark::State& state, const char* scene) {
    static std::once_flag once;
    std::call_once(once, [] { game::RegisterAll(); });
    engine::Log::SetEcho(false);
    engine::app::AppConfig config;
    config.appName = "brackenfold";
    config.firstScene = "Splash";
    config.headless = true;
    config.assetsDir = GAME_ASSETS_DIR;
    config.dataDir = DataDir().string();
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<engine::app::App>(config);
        const bool booted = app->Boot();
        if (booted) app->Step();
        state.ResumeTiming();
        if (!booted || !engine::scene::SceneManager::LoadSceneNow(scene)) {
            state.SkipWithError("the scene did not load");
            break;
        }
        app->Step();
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    std::error_code ec;
    fs::remove_all(DataDir(), ec);
}
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, Splash, "Splash")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, Landing, "Landing")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, CharacterSelect, "CharacterSelect")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, ChapterSelect, "ChapterSelect")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, LevelSelect, "LevelSelect")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, LevelCoverFlow, "LevelCoverFlow")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, Transition, "Transition")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, BonusUnlock, "BonusUnlock")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, GameComplete, "GameComplete")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, level_swiftail_01, "level_swiftail_01")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_SceneLoadAndFirstFrame, bonus_swiftail, "scene_b.1_swiftail")->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
