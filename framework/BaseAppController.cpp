#include "framework/BaseAppController.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/AppFacts.h"
#include "framework/AbstractStartupObject.h"

namespace Brackenfold {

void SetReleaseLogging(bool on, bool debugBuild) {
    if (!debugBuild) engine::Log::SetEnabled(on);
}

void SetReleaseLogging(bool on) { SetReleaseLogging(on, engine::platform::AppFacts::IsDebugBuild()); }

bool BaseAppController::LaunchedIntoScene() {
    const engine::app::App* app = engine::app::App::Current();
    if (!app) return false;
    const auto& config = app->config();
    return !config.scene.empty() && !config.firstScene.empty() && config.scene != config.firstScene;
}

void BaseAppController::Awake() {
    ApplyConfig();
    BeginAppStartup();
}

void BaseAppController::ApplyConfig() { SetReleaseLogging(false); }

void BaseAppController::BeginAppStartup() {
    // The working list is filled before anything is set up, so an object that reports inside
    // its own Setup cannot end the start-up early; the walk goes over its own copy, so
    // reports (which shrink the working list) never disturb it.
    _internalStartupItems.clear();
    for (const auto& item : StartupItems)
        if (item) _internalStartupItems.push_back(item);
    const auto walk = _internalStartupItems;
    for (const auto& item : walk)
        if (AbstractStartupObject* object = item.get()) object->Setup(this);
}

void BaseAppController::StartupObjectComplete(AbstractStartupObject* sender) {
    if (!sender) return;
    for (auto it = _internalStartupItems.begin(); it != _internalStartupItems.end(); ++it) {
        if (it->get() != sender) continue;
        _internalStartupItems.erase(it);
        if (_internalStartupItems.empty()) AllObjectsSetup();
        return;
    }
}

void BaseAppController::AllObjectsSetup() {
    if (_ready) return;
    _ready = true;
    engine::Log::Warning(READY_LINE);
}

} // namespace Brackenfold
