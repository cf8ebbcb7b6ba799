#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace engine::app {

struct AppConfig {
    std::string title = "Game";
    std::string appName = "game";       // the persistent folder's name
    std::string firstScene;             // always loaded first (start-up objects live there)
    std::string scene;                  // --scene: opened after the first scene's start-up
    std::string assetsDir;              // --assets-dir; default: "assets" beside the executable
    std::string dataDir;                // --data-dir
    std::string language;               // --language
    std::string screenshot;             // --screenshot FILE: the last frame as a PNG
    bool headless = false;              // --headless
    std::int64_t frames = -1;           // --frames N; -1 runs until quit
    std::uint32_t seed = 12345;         // --seed
    int width = 1280, height = 720;     // window size (16:9)
};

// Parses the command line over the defaults; nullopt (and a usage line) on a bad flag.
std::optional<AppConfig> ParseArgs(int argc, char** argv, AppConfig defaults);

// The window size to ask for on a display whose usable area is maxWidth x maxHeight: the
// wanted size, or, when it does not fit, that shape shrunk to fit with room left for the
// window's frame, so nothing at its edges is cut off.
std::pair<int, int> FitWindowSize(int width, int height, int maxWidth, int maxHeight);

// Owns the World and the loop: a real SDL window with vsync and real time, or headless with
// a fixed 1/60 s frame time, deterministic.
class App final {
public:
    explicit App(AppConfig config);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    // Loads the first scene (and the requested one), then runs frames until Quit or the frame
    // limit. Returns the process exit code: 1 when the --screenshot could not be written.
    int Run();
    // Loads the first scene, or the requested scene after it; false when a scene is missing.
    bool Boot();
    // One frame: events, the World's step, presenting.
    void Step();
    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    World& world() { return *world_; }
    const AppConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Called with every SDL event the window receives (input, window changes).
    int AddEventHook(std::function<void(const SDL_Event&)> hook);
    // Called once the last frame has run; the renderer uses it for --screenshot.
    std::vector<std::function<void()>> shutdownHooks;

    static constexpr double kHeadlessFrame = 1.0 / 60.0;

private:
    void PumpEvents();
    void AfterFirstFrame();

    AppConfig config_;
    std::unique_ptr<World> world_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool quit_ = false;
    int exitCode_ = 0;
    bool sdlStarted_ = false;
    bool ownsWebViews_ = false;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t frames_ = 0;
    std::thread preload_;   // opens the libraries of sound and asset bundles after the first frame
    std::vector<std::function<void(const SDL_Event&)>> eventHooks_;
};

} // namespace engine::app
