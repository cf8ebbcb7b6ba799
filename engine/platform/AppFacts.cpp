#include "engine/platform/AppFacts.h"

#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"

namespace engine::platform {

const char* AppFacts::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "macOS";
#else
    return "Linux";
#endif
}

void AppFacts::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

std::string AppFacts::DeviceLanguage() { return Platform::Android().GetLanguage(); }

} // namespace engine::platform
