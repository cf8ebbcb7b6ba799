/*
 * Stores facts about the screen and device, and answers for platform and language.
 * ReadDeviceFigures asks SDL and passes what it learns to SetDeviceFigures, where 0 stands for
 * unknown.
 */
#include "engine/platform/AppFacts.h"

#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>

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
    // Both sides are refused together, so the earlier size stays whole.
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen size " + std::to_string(width) + "x" + std::to_string(height) + " ignored");
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

void AppFacts::SetDeviceFigures(float dpi, int systemMemoryMB, int graphicsMemoryMB, int maxTextureSize) {
    // Negative figures become 0, the mark for unknown.
    screenDpi_ = std::max(0.f, dpi);
    systemMemoryMB_ = std::max(0, systemMemoryMB);
    graphicsMemoryMB_ = std::max(0, graphicsMemoryMB);
    maxTextureSize_ = std::max(0, maxTextureSize);
}

void AppFacts::ReadDeviceFigures(SDL_Window* window, SDL_Renderer* renderer) {
    float dpi = 0;
    if (window) {
        const int display = SDL_GetWindowDisplayIndex(window);
        float diagonal = 0;
        // SDL gives a negative index on failure, and the density then stays 0.
        if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) diagonal = 0;
        dpi = diagonal;
    }
    // The smaller limit is taken, so a square of that side fits: 16384 by 8192 gives 8192.
    int maxTexture = 0;
    SDL_RendererInfo info{};
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        maxTexture = std::min(info.max_texture_width, info.max_texture_height);
    SetDeviceFigures(dpi, SDL_GetSystemRAM(), 0, maxTexture);
}

std::string AppFacts::DeviceLanguage() { return Platform::Android().GetLanguage(); }

} // namespace engine::platform
