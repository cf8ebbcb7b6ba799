// Start-up and scene changes.
//   ExecToMain            the game started with a flag it refuses: exec, the loader, static
//                         set-up and the argument check (the part of start-up before any game code)
//   ExecToFirstFrame      the game run whole, headless, for one frame: exec to exit, so an upper
//                         bound on exec to its first frame; first start (fresh data folder) and a
//                         later start (the same folder again)
//   ExecToFirstFrameWindow the same in a window on an Xvfb display of its own (skipped without
//                         Xvfb); software GL, so creating the renderer is most of it
//   ExecToPresent         exec until the game reports its first frame done (headless) through
//                         the start-up marks socket, the process left to finish on its own; the
//                         counters give its CPU time by then (cpu_ms), exec to the App
//                         (app_ms) and exec to exit (exit_ms)
//   ExecToPresentWindow   the same in a window on Xvfb, until the first frame is presented:
//                         exec until the window is asked for (before_window_ms), SDL's window and
//                         renderer (sdl_window_ms), the first scene and frame after them
//                         (scene_frame_ms), of which presenting it (present_ms: the GL driver
//                         compiles its shaders for the first draws there), and the game's own
//                         share: the whole less SDL's window and renderer
//   RendererCreation      SDL's window plus renderer alone, in this process: the platform's share
//   WindowAppFirstFrame   in this process: the app's construction (window and renderer included),
//                         its first scene and first frame
//   SceneLoad/<scene>     headless, in this process: the app booted from its first scene, then
//                         loading the scene plus its first frame, its own assets not yet cached
// Whole processes are timed on the wall clock (child CPU in cpu_ms) until they exit, so their
// figures include the quit, which waits for the start-up saves to reach the disk; the machine is shared,
// so compare medians of repetitions (--benchmark_repetitions=7 --benchmark_report_aggregates_only).
// Aims: first window frame within 200 ms, the game's own share at most 40 ms, the first headless
// frame within 40 ms, every scene's load plus first frame at most 20 ms.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/Register.h"
#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "frontend/AppQuit.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "support/VirtualDisplay.h"
// The Xvfb and process helpers are test support; the benchmark builds them in.
#include "support/Process.h"
#include "tests/support/Process.cpp"
#include "tests/support/VirtualDisplay.cpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const fs::path kGame = GAME_EXECUTABLE;
const fs::path kData = fs::temp_directory_path() / ("bench_startup_" + std::to_string(::getpid()));

struct Run {
    double wallMs = 0, cpuMs = 0;
    int status = -1;
};

// Runs the game with these arguments, its output discarded; wall and child CPU time.
Run Spawn(const std::vector<std::string>& args) {
    std::vector<std::string> all{kGame.string()};
    all.insert(all.end(), args.begin(), args.end());
    Run run;
    const auto start = Clock::now();
    const pid_t pid = testsupport::Spawn(all);
    if (pid > 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                    (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
        run.status = status;
    }
    return run;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& args, bool freshData, bool wantSuccess) {
    double cpu = 0;
    for (auto _ : state) {
        std::vector<std::string> a = args;
        if (freshData) {
            state.PauseTiming();
            fs::remove_all(kData / "fresh");
            state.ResumeTiming();
        }
        const Run run = Spawn(a);
        if (wantSuccess && run.status != 0) {
            state.SkipWithError("the game failed");
            return;
        }
        state.SetIterationTime(run.wallMs / 1e3);
        cpu += run.cpuMs;
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
}

struct MarkedRun {
    std::map<std::string, double> atMs;    // wall time from the spawn to each mark
    std::map<std::string, double> cpuMs;   // the game's CPU time at each mark
    double exitMs = 0;
    int status = -1;
};

// Runs the game with the start-up marks socket as its descriptor 3 and reads the marks as
// they come, then waits for the process to end.
MarkedRun SpawnMarked(const std::vector<std::string>& args) {
    MarkedRun run;
    int sv[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return run;
    std::vector<std::string> all{kGame.string()};
    all.insert(all.end(), args.begin(), args.end());
    testsupport::SpawnSetup setup;
    setup.env = {"ENGINE_STARTUP_MARKS=3"};
    setup.descriptor3 = sv[1];
    const auto start = Clock::now();
    const pid_t pid = testsupport::Spawn(all, setup);
    ::close(sv[1]);
    if (pid > 0) {
        std::string pending;
        char buffer[256];
        for (;;) {
            const ssize_t n = ::read(sv[0], buffer, sizeof buffer);
            if (n <= 0) break;
            const double at = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            pending.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
                const std::string line = pending.substr(0, nl);
                const std::size_t space = line.find(' ');
                if (space == std::string::npos) continue;
                const std::string name = line.substr(0, space);
                run.atMs[name] = at;
                run.cpuMs[name] = std::atof(line.c_str() + space + 1) / 1e3;
            }
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        run.status = status;
    }
    ::close(sv[0]);
    return run;
}

// Times exec to the first frame by its mark; the counters are means over the iterations.
void TimeMarked(benchmark::State& state, const std::vector<std::string>& args, bool freshData, bool window) {
    std::map<std::string, double> sums;
    for (auto _ : state) {
        if (freshData) {
            state.PauseTiming();
            fs::remove_all(kData / "fresh");
            state.ResumeTiming();
        }
        MarkedRun run = SpawnMarked(args);
        if (run.status != 0 || !run.atMs.count("frame") || !run.atMs.count("app") ||
            (window && !run.atMs.count("window"))) {
            state.SkipWithError("the game failed or sent no marks");
            return;
        }
        const double frame = run.atMs["frame"];
        state.SetIterationTime(frame / 1e3);
        sums["cpu_ms"] += run.cpuMs["frame"];
        sums["app_ms"] += run.atMs["app"];
        sums["exit_ms"] += run.exitMs;
        if (window) {
            const double sdl = run.atMs["window"] - run.atMs["window-begin"];
            sums["before_window_ms"] += run.atMs["window-begin"];
            sums["sdl_window_ms"] += sdl;
            sums["scene_frame_ms"] += frame - run.atMs["window"];
            if (run.atMs.count("drawn")) sums["present_ms"] += frame - run.atMs["drawn"];
            sums["game_share_ms"] += frame - sdl;
        }
    }
    for (const auto& [name, sum] : sums) state.counters[name] = sum / static_cast<double>(state.iterations());
}

void BM_ExecToPresent_FirstStart(benchmark::State& state) {
    TimeMarked(state, {"--headless", "--frames", "1", "--data-dir", (kData / "fresh").string()}, true, false);
}

void BM_ExecToPresent_LaterStart(benchmark::State& state) {
    const std::string dir = (kData / "kept").string();
    Spawn({"--headless", "--frames", "1", "--data-dir", dir});
    TimeMarked(state, {"--headless", "--frames", "1", "--data-dir", dir}, false, false);
}

void BM_ExecToMain(benchmark::State& state) { TimeProcess(state, {"--frames", "-1"}, false, false); }

void BM_ExecToFirstFrame_FirstStart(benchmark::State& state) {
    TimeProcess(state, {"--headless", "--frames", "1", "--data-dir", (kData / "fresh").string()}, true, true);
}

void BM_ExecToFirstFrame_LaterStart(benchmark::State& state) {
    const std::string dir = (kData / "kept").string();
    Spawn({"--headless", "--frames", "1", "--data-dir", dir});
    TimeProcess(state, {"--headless", "--frames", "1", "--data-dir", dir}, false, true);
}

testsupport::VirtualDisplay* Display() {
    static std::unique_ptr<testsupport::VirtualDisplay> display;
    static bool tried = false;
    if (!tried) {
        tried = true;
        display = std::make_unique<testsupport::VirtualDisplay>();
        if (!display->Start()) display.reset();
    }
    return display.get();
}

// In a window: one untimed run first (the data folder made, the files in the cache), then
// timed to exit or to the first frame's mark.
void TimeWindow(benchmark::State& state, bool toMark) {
    if (!Display()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    const std::string dir = (kData / "window").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    const std::vector<std::string> args{"--frames", "1", "--data-dir", dir};
    Spawn(args);
    if (toMark)
        TimeMarked(state, args, false, true);
    else
        TimeProcess(state, args, false, true);
}

void BM_ExecToFirstFrameWindow(benchmark::State& state) { TimeWindow(state, false); }
void BM_ExecToPresentWindow(benchmark::State& state) { TimeWindow(state, true); }

void Prepare() {
    static std::once_flag once;
    std::call_once(once, [] { game::RegisterAll(); });
    engine::Log::SetEcho(false);
    engine::MainThread::MarkCurrentAsMain();
    engine::assets::Resources::ClearCache();
    engine::platform::Platform::Reset();
    EventManager::ClearAll();
    DataManager::ResetForTests();
    CoinManager::ResetCoins();
    AppQuit::hook = [] {};
}

engine::app::AppConfig Config(bool headless) {
    engine::app::AppConfig config;
    config.title = "Brackenfold";
    config.appName = "brackenfold";
    config.firstScene = "Splash";
    config.assetsDir = GAME_ASSETS_DIR;
    config.dataDir = (kData / "inprocess").string();
    config.headless = headless;
    return config;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_RendererCreation(benchmark::State& state) {
    if (!Display()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        SDL_Renderer* renderer =
            window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (renderer) {
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        state.SetIterationTime(Ms(Clock::now() - start) / 1e3);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        if (!renderer) {
            state.SkipWithError("no renderer");
            return;
        }
    }
}

// The app built in this process, its first scene loaded and its first frame drawn.
void AppFirstFrame(benchmark::State& state, bool headless) {
    for (auto _ : state) {
        Prepare();
        const auto start = Clock::now();
        auto app = std::make_unique<engine::app::App>(Config(headless));
        if (!app->Boot()) {
            state.SkipWithError("the app did not boot");
            return;
        }
        app->Step();
        state.SetIterationTime(Ms(Clock::now() - start) / 1e3);
        app.reset();
    }
}

void BM_WindowAppFirstFrame(benchmark::State& state) {
    if (!Display()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    AppFirstFrame(state, false);
}

void BM_HeadlessAppFirstFrame(benchmark::State& state) { AppFirstFrame(state, true); }

void BM_SceneLoad(benchmark::State& state, std::string scene) {
    for (auto _ : state) {
        Prepare();
        auto app = std::make_unique<engine::app::App>(Config(true));
        if (!app->Boot()) {
            state.SkipWithError("the app did not boot");
            return;
        }
        for (int i = 0; i < 3; ++i) app->Step();
        const auto start = Clock::now();
        if (!engine::scene::SceneManager::LoadSceneNow(scene)) {
            state.SkipWithError("the scene did not load");
            return;
        }
        app->Step();
        state.SetIterationTime(Ms(Clock::now() - start) / 1e3);
        app.reset();
    }
}

const int registered = [] {
    benchmark::RegisterBenchmark("ExecToMain", BM_ExecToMain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("ExecToFirstFrame/FirstStart", BM_ExecToFirstFrame_FirstStart)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("ExecToFirstFrame/LaterStart", BM_ExecToFirstFrame_LaterStart)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("ExecToFirstFrameWindow", BM_ExecToFirstFrameWindow)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("ExecToPresent/FirstStart", BM_ExecToPresent_FirstStart)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("ExecToPresent/LaterStart", BM_ExecToPresent_LaterStart)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("ExecToPresentWindow", BM_ExecToPresentWindow)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("RendererCreation", BM_RendererCreation)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("WindowAppFirstFrame", BM_WindowAppFirstFrame)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("HeadlessAppFirstFrame", BM_HeadlessAppFirstFrame)
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    std::error_code ec;
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(GAME_ASSETS_DIR) / "scenes", ec))
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    std::sort(scenes.begin(), scenes.end());
    // Menus first; the many levels and bonus runs get fewer runs each.
    std::stable_partition(scenes.begin(), scenes.end(), [](const std::string& s) {
        return s.rfind("level_", 0) != 0 && s.rfind("scene_", 0) != 0;
    });
    for (const std::string& scene : scenes) {
        const bool menu = scene.rfind("level_", 0) != 0 && scene.rfind("scene_", 0) != 0;
        benchmark::RegisterBenchmark(("SceneLoad/" + scene).c_str(), BM_SceneLoad, scene)
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(menu ? 5 : 2);
    }
    return 0;
}();

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(kData, ec);
    return 0;
}
