#pragma once
#include <string>

#include "frontend/widgets/CommonButton.h"

// Opens and closes the settings pane; while the pane's gate is open it closes only the gate.
class SettingsButton final : public CommonButton {
public:
    engine::Ref<engine::GameObject> settingsPane;
    engine::Ref<engine::GameObject> parentalGate;

    void onClick() override;

private:
    std::string _storedScreen;
};

// The music switch of the sound facade.
class MusicButton final : public CommonButton {
public:
    void Awake() override;
    void onClick() override;
};

// The sound-effect switch; its click sound comes after the switch, so turning it off is silent.
class SFXButton final : public CommonButton {
public:
    void Awake() override;
    void onClick() override;
};
