#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui { class Button; }

// The notification prompt: shown only while notifications are off; its button opens the
// system's notification settings for the app.
class PermissionPlugin final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> btnPermission;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    bool CheckPermission();
    void OpenSettings();

private:
    engine::ui::Button* PromptButton() const;

    engine::Ref<engine::ui::Button> _button;
    int _listener = 0;
};
