#include "framework/AppLoader.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "framework/BF_Globals.h"
#include "framework/BaseAppController.h"

void AppLoader::Awake() {
    SetDefaultSettings();
    SetPlatform();
}

void AppLoader::SetDefaultSettings() {
    engine::tween::Tweens::SetCapacity(500, 500);
    Brackenfold::SetReleaseLogging(true);
}

void AppLoader::SetPlatform() {
    Brackenfold::BF_Globals::PLATFORM_ID = BF_BuildPlatforms::iOS;
    engine::Log::Info("<color=orange>** Platform = iOS</color>");
}

std::string AppLoader::GetPlatform(int screenWidth, int graphicsMemorySize) {
    if (graphicsMemorySize <= 120) return "1x";
    engine::Log::Info("Screen width: " + std::to_string(screenWidth) +
                      ", graphics memory: " + std::to_string(graphicsMemorySize));
    return screenWidth > 1024 && graphicsMemorySize > 256 ? "2x" : "1x";
}
