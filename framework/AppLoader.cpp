/*
 * Sets the app-wide start-up defaults when a loader wakes, offers a routine that waits for the
 * store's expansion file, and labels debug builds with their build number.
 */
#include "framework/AppLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/tween/Tweens.h"
#include "framework/BF_Globals.h"
#include "framework/BaseAppController.h"

void AppLoader::Awake() {
    // Runs first because it switches logging on outside debug builds, where the platform line
    // written next could otherwise be lost.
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
    // Memory of 120 or less settles it before anything is logged. Above that, both limits must be
    // passed: 2048 pixels with 512 gives 2x, while 1024 pixels gives 1x with any memory.
    if (graphicsMemorySize <= 120) return "1x";
    engine::Log::Info("Screen width: " + std::to_string(screenWidth) +
                      ", graphics memory: " + std::to_string(graphicsMemorySize));
    return screenWidth > 1024 && graphicsMemorySize > 256 ? "2x" : "1x";
}

engine::Coroutine AppLoader::FetchOBB() {
    engine::platform::AndroidBridge& store = engine::platform::Platform::Android();
    if (!store.HasExpansionFiles()) {
        engine::Log::Info("No expansion file exists on this platform; nothing to fetch");
        co_return;
    }
    store.FetchExpansionFile();
    std::optional<std::string> path = store.MainExpansionFilePath();
    // Waiting between attempts hands control back, so the app keeps running; the routine ends only
    // once a path is known.
    while (!path) {
        co_await engine::WaitForSeconds(0.5);
        path = store.MainExpansionFilePath();
    }
    _expansionFilePath = *path;
    engine::Log::Info("Expansion file: " + _expansionFilePath);
}

void BuildEnvSettings::Awake() {
    if (!engine::platform::AppFacts::IsDebugBuild()) {
        // This destroys the component along with its object, so the method must return without
        // touching a member.
        engine::GameObject::DestroyImmediate(&gameObject());
        return;
    }
    // This is never the editor, so the placeholder shows as it is.
    if (auto* text = gameObject().GetComponent<engine::ui::Text>()) text->text = std::string("#") + BUILD_NUMBER;
}
