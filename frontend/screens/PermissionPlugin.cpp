/*
 * Checks on each enable whether notifications are allowed, shows or hides the prompt to match, and
 * ties the prompt's button to OpenSettings until the next disable.
 */
#include "frontend/screens/PermissionPlugin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"

engine::ui::Button* PermissionPlugin::PromptButton() const {
    engine::GameObject* go = btnPermission.get();
    // OnEnable asks for the button after it may have hidden the prompt, so inactive children are
    // searched too.
    return go ? go->GetComponentInChildren<engine::ui::Button>(true) : nullptr;
}

void PermissionPlugin::OnEnable() {
    const bool enabled = CheckPermission();
    if (engine::GameObject* go = btnPermission.get()) go->SetActive(!enabled);
    if (engine::ui::Button* button = PromptButton()) {
        // Kept so that OnDisable takes the listener off this same button; the listener holds
        // `this` and must not outlast the component.
        _button = button;
        _listener = button->onClick.AddListener([this] { OpenSettings(); });
    }
}

void PermissionPlugin::OnDisable() {
    if (engine::ui::Button* button = _button.get()) button->onClick.RemoveListener(_listener);
    _button.reset();
    _listener = 0;
}

void PermissionPlugin::Start() { CheckPermission(); }

bool PermissionPlugin::CheckPermission() {
    const bool enabled = engine::platform::Platform::Android().GetAreNotificationsEnabled();
    engine::Log::Info(std::string("Push notifications enabled : ") + (enabled ? "True" : "False"));
    return enabled;
}

void PermissionPlugin::OpenSettings() { engine::platform::Platform::Android().OpenNotificationSettings(); }
