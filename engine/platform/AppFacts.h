#pragma once
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine::platform {

// Facts about the running app. The version and screen size are set by whoever owns the
// loop (and by tests); the debug flag is the build option GAME_DEBUG_BUILD.
class AppFacts final {
public:
    const std::string& Version() const { return version_; }
    void SetVersion(std::string version) { version_ = std::move(version); }

    static constexpr bool IsDebugBuild() {
#if GAME_DEBUG_BUILD
        return true;
#else
        return false;
#endif
    }

    // "Linux", "Windows", "macOS" or "Android".
    static const char* PlatformName();

    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    void SetScreenSize(int width, int height);

    // The device's language (Platform::Android().GetLanguage()).
    static std::string DeviceLanguage();

    // Device figures; 0 where the platform cannot tell (SDL reports no graphics memory, and
    // no density or texture limit without a display and renderer).
    float ScreenDpi() const { return screenDpi_; }
    int SystemMemoryMB() const { return systemMemoryMB_; }
    int GraphicsMemoryMB() const { return graphicsMemoryMB_; }
    int MaxTextureSize() const { return maxTextureSize_; }
    void SetDeviceFigures(float dpi, int systemMemoryMB, int graphicsMemoryMB, int maxTextureSize);
    // Reads what SDL can tell: system memory always; the density of the window's display
    // and the renderer's texture limit when they exist (either may be null).
    void ReadDeviceFigures(SDL_Window* window, SDL_Renderer* renderer);

private:
    std::string version_ = "1.0.0";
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
    float screenDpi_ = 0;
    int systemMemoryMB_ = 0;
    int graphicsMemoryMB_ = 0;
    int maxTextureSize_ = 0;
};

} // namespace engine::platform
