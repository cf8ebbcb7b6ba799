#pragma once
#include <string>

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

private:
    std::string version_ = "1.0.0";
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
};

} // namespace engine::platform
