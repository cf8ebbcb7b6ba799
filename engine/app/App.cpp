/*
 * Starts the engine, runs its frames and shuts it down. The constructor sets up paths, settings,
 * the World and, unless headless, an SDL window with a renderer; if either cannot be had it
 * carries on headless. Run loads the scenes through Boot, then repeats Step until a quit request,
 * a stop signal or the frame limit. After the loop the World is told of the quit, and then the
 * shutdown hooks run while the World and renderer still exist. The headless flag in the stored
 * configuration may change during construction, so later code reads that copy.
 */
#include "engine/app/App.h"

#include "engine/app/StartupMarks.h"

#include "engine/assets/Resources.h"
#include "engine/assets/ZipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/HostedWebView.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <iterator>

namespace engine::app {
namespace fs = std::filesystem;
namespace {

// Set by the constructor and cleared by the destructor only if it still points at that same App.
App* g_app = nullptr;

// Ctrl-C, a kill or the terminal closing asks the loop to stop, so that it quits the way
// closing the window does (quit notifications, pending saves written). SDL's own handlers
// turn the first two into an event that a headless run never reads, which left it deaf.
volatile std::sig_atomic_t g_stopSignal = 0;

// Only stores the number, since little else is allowed inside a signal handler; Run looks at it
// after each frame.
extern "C" void OnStopSignal(int signal) { g_stopSignal = signal; }

// Holds the handlers for one scope: the constructor saves what was installed before, and the
// destructor puts it back.
struct StopSignals {
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction old[std::size(kSignals)] {};
    StopSignals() {
        // A signal left over from an earlier run must not stop this one.
        g_stopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;  // a second one ends the process at once
        for (std::size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], &sa, &old[i]);
            // one that was ignored (a run under nohup) stays ignored
            if (old[i].sa_handler == SIG_IGN) sigaction(kSignals[i], &old[i], nullptr);
        }
    }
    ~StopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &old[i], nullptr);
    }
};

// The link leads to the running binary, so the assets beside it are found whatever the working
// directory is. If it cannot be read, the working directory is used.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

// Accepts the text only when all of it is a number in range: "12x" stops at the 'x' and fails, as
// do an empty string and a value too large for 64 bits.
bool ParseInt(const char* s, std::int64_t& out) {
    auto [p, ec] = std::from_chars(s, s + std::char_traits<char>::length(s), out);
    return ec == std::errc() && *p == '\0';
}

} // namespace

std::optional<AppConfig> ParseArgs(int argc, char** argv, AppConfig c) {
    auto usage = [] {
        Log::Error("usage: game [--headless] [--frames N] [--scene NAME] [--data-dir DIR] [--language CODE] "
                   "[--screenshot FILE] [--assets-dir DIR] [--seed N]");
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i onto the value, so the loop's own step then goes past it.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--headless") { c.headless = true; continue; }
        const char* v = nullptr;
        // A flag that takes a value must be named both here and in the chain below; one missing
        // here is refused as unknown.
        if (a == "--frames" || a == "--scene" || a == "--data-dir" || a == "--language" || a == "--screenshot" ||
            a == "--assets-dir" || a == "--seed") {
            v = value();
            if (!v) {
                Log::Error(a + " needs a value");
                usage();
                return std::nullopt;
            }
        } else {
            Log::Error("unknown flag: " + a);
            usage();
            return std::nullopt;
        }
        std::int64_t n = 0;
        if (a == "--frames") {
            if (!ParseInt(v, n) || n < 0) { Log::Error("--frames needs a number"); return std::nullopt; }
            c.frames = n;
        } else if (a == "--seed") {
            if (!ParseInt(v, n) || n < 0) { Log::Error("--seed needs a number"); return std::nullopt; }
            c.seed = static_cast<std::uint32_t>(n);
        } else if (a == "--scene") c.scene = v;
        else if (a == "--data-dir") c.dataDir = v;
        else if (a == "--language") c.language = v;
        else if (a == "--screenshot") c.screenshot = v;
        else if (a == "--assets-dir") c.assetsDir = v;
    }
    return c;
}

std::pair<int, int> FitWindowSize(int width, int height, int maxWidth, int maxHeight) {
    // With a size that is zero or negative there is no ratio to work out, so the wanted size is
    // returned as it is.
    if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0) return {width, height};
    if (width <= maxWidth && height <= maxHeight) return {width, height};
    // The smaller ratio keeps the shape, and 0.9 leaves the margin. 1280x720 on 1024x768 has
    // ratios 0.8 and 1.07, so the scale is 0.72 and the result 921x518.
    const double scale = 0.9 * std::min(double(maxWidth) / width, double(maxHeight) / height);
    return {std::max(1, int(width * scale)), std::max(1, int(height * scale))};
}

// The order matters: the paths are set before the settings are read from the assets folder, and
// the headless fallback is decided before rendering, audio and web views are configured from it.
App::App(AppConfig config) : config_(std::move(config)) {
    g_app = this;
    StartupMarks::Open();
    StartupMarks::Mark("app");
    MainThread::MarkCurrentAsMain();
    Paths::SetAppName(config_.appName);
    Paths::SetAssetsDir(config_.assetsDir.empty() ? ExecutableDir() / "assets" : fs::path(config_.assetsDir));
    if (!config_.dataDir.empty()) Paths::SetPersistentDataDir(config_.dataDir);
    // Saves cut short by a crash or a kill leave their temporary files behind.
    RemoveLeftoverTempFiles(Paths::PersistentDataDir());
    ProjectSettings::Get().Load((Paths::AssetsDir() / "ProjectSettings.json").string());
    // Must be set before SDL_Init, which would otherwise install handlers of its own for SIGINT
    // and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    assets::RegisterCoreAssets();
    Random::InitState(config_.seed);
    world_ = std::make_unique<World>();
    world_->time().fixedDeltaTime = ProjectSettings::Get().fixedTimestep;

    if (!config_.headless) {
        StartupMarks::Mark("window-begin");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("No display could be opened (") + SDL_GetError() + "); running headless.");
            config_.headless = true;
        } else {
            // Set as soon as SDL is up, even if the window fails below, so that the destructor
            // still calls SDL_Quit.
            sdlStarted_ = true;
            if (SDL_Rect usable{}; SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                const auto [w, h] = FitWindowSize(config_.width, config_.height, usable.w, usable.h);
                if (w != config_.width || h != config_.height)
                    Log::Info("The window is " + std::to_string(w) + "x" + std::to_string(h) + " to fit the display.");
                // The fitted size replaces the wanted one, so the window and the screen size
                // reported to the platform below agree.
                config_.width = w;
                config_.height = h;
            }
            window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config_.width, config_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Without an accelerated renderer the game still gets a window, drawn in software.
            if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            // Here the renderer is null in both cases, because it is only created on a window;
            // only the window may need destroying.
            if (!window_ || !renderer_) {
                Log::Error(std::string("The window could not be created (") + SDL_GetError() + "); running headless.");
                if (window_) SDL_DestroyWindow(window_);
                window_ = nullptr;
                config_.headless = true;
            }
        }
        StartupMarks::Mark("window");
    }
    world_->SetRenderingEnabled(!config_.headless);
    audio::AudioDevice::UseNullOutput(config_.headless);
    if (!config_.language.empty())
        if (auto* bridge = dynamic_cast<platform::DesktopAndroidBridge*>(&platform::Platform::Android()))
            bridge->SetLanguageOverride(config_.language);
    platform::Platform::Facts().SetScreenSize(config_.width, config_.height);
    platform::Platform::Facts().ReadDeviceFigures(window_, renderer_);
    if (renderer_) world_->GetSubsystem<render::RenderSystem>().SetTarget(renderer_);
    if (window_) {
        // In a window, pages open in the real web view, over the game's window.
        SDL_Window* window = window_;
        platform::Platform::SetWebViewFactory([window] {
            return std::make_unique<platform::HostedWebView>(
                platform::HostedWebView::DefaultProgram(), [window]() -> std::optional<platform::DesktopRect> {
                    platform::DesktopRect r;
                    SDL_GetWindowPosition(window, &r.x, &r.y);
                    SDL_GetWindowSize(window, &r.width, &r.height);
                    return r;
                });
        });
        // The factory above holds this window's pointer, so the destructor has to remove it before
        // the window goes.
        ownsWebViews_ = true;
    }
    if (!config_.screenshot.empty())
        shutdownHooks.push_back([this] {
            // a script asking for the picture learns from the exit code that there is none
            if (!world_->GetSubsystem<render::RenderSystem>().SaveScreenshot(config_.screenshot)) exitCode_ = 1;
        });
}

// Tears down in order of use: the worker is joined first, since destroying a joinable thread ends
// the process; the World goes before the renderer its render system was given; SDL closes last,
// after its window.
App::~App() {
    if (preload_.joinable()) preload_.join();
    world_.reset();
    if (ownsWebViews_) platform::Platform::SetWebViewFactory({});
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
    if (g_app == this) g_app = nullptr;
}

App* App::Current() { return g_app; }

// Returns the hook's position in the list, which stays the same because App never removes a hook.
int App::AddEventHook(std::function<void(const SDL_Event&)> hook) {
    eventHooks_.push_back(std::move(hook));
    return static_cast<int>(eventHooks_.size()) - 1;
}

// With a first scene "Start" and a requested scene "Level2", loads Start, runs one frame, then
// loads Level2. If only one is given, or both are the same, there is a single load and no frame.
bool App::Boot() {
    const std::string first = config_.firstScene.empty() ? config_.scene : config_.firstScene;
    if (first.empty()) {
        Log::Error("No scene to open: give --scene NAME");
        return false;
    }
    if (!scene::SceneManager::LoadSceneNow(first)) return false;
    if (!config_.scene.empty() && config_.scene != first) {
        // The first scene's start-up objects come up (their Awake and Start) before the
        // requested scene replaces it.
        Step();
        if (!scene::SceneManager::LoadSceneNow(config_.scene)) return false;
    }
    return true;
}

void App::PumpEvents() {
    if (!sdlStarted_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: world_->SendApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: world_->SendApplicationFocus(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: world_->SendApplicationPause(true); break;
            case SDL_WINDOWEVENT_RESTORED: world_->SendApplicationPause(false); break;
            default: break;
            }
        }
        // Hooks also see the quit and window events handled above. A hook must not add another,
        // since growing the list would invalidate this loop.
        for (auto& hook : eventHooks_) hook(e);
    }
}

void App::Step() {
    // True exactly once, as the count only grows; it includes a frame that Boot ran between two
    // scenes.
    if (frames_ == 1) AfterFirstFrame();
    // Headless frames always use this step, and so does the first frame in a window, which has no
    // earlier counter to measure from.
    double dt = kHeadlessFrame;
    if (!config_.headless) {
        std::uint64_t now = SDL_GetPerformanceCounter();
        if (lastCounter_ != 0) dt = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
        lastCounter_ = now;
        // Events come before the World's step, so input and focus changes count in this same
        // frame.
        PumpEvents();
    }
    platform::Platform::Tick(dt);
    world_->Step(dt);
    if (frames_ == 0 && !config_.headless) StartupMarks::Mark("drawn");
    if (!config_.headless) SDL_RenderPresent(renderer_);
    if (frames_ == 0) {
        StartupMarks::Mark("frame");
        StartupMarks::Close();
    }
    ++frames_;
}

// Must run only once: assigning to preload_ while it holds a running or unjoined thread would end
// the process.
void App::AfterFirstFrame() {
    // Run as the second frame begins. The first frame needs neither library; a worker opens
    // them while the next frames run, so the first sound or bundle does not wait for them.
    preload_ = std::thread([] {
        audio::MixerLibrary::Get();
        assets::ZipLibrary::Get();
    });
    // A window gets its sound device once its first frame is up, and keeps it for the run
    // (a sound wanted sooner opens it then).
    if (!config_.headless) audio::AudioDevice::Ensure();
}

int App::Run() {
    // Installed before Boot, so a signal during loading is noted too; it takes effect after the
    // first frame of the loop.
    const StopSignals signals;
    if (!Boot()) return 1;
    // Counts only this loop's frames: with --frames 10 and a separate first scene, the World steps
    // 11 times, one of them in Boot.
    std::int64_t ran = 0;
    // A negative limit means no limit. With 0 the loop is skipped, but the quit notice and the
    // shutdown hooks still run.
    while (!quit_ && (config_.frames < 0 || ran < config_.frames)) {
        Step();
        ++ran;
        if (g_stopSignal) {
            Log::Info("Stopped by signal " + std::to_string(int(g_stopSignal)) + "; quitting");
            quit_ = true;
        }
    }
    // Comes before the hooks, so the World has handled the quit by the time a screenshot is taken.
    world_->SendApplicationQuit();
    for (auto& hook : shutdownHooks) hook();
    return exitCode_;
}

} // namespace engine::app
