#pragma once
#include "frontend/widgets/CommonButton.h"

// The level's pause switch: ACTIVE while paused, with the pause pane shown, the menu music
// and time scale 0. The back key toggles it silently; going to the background pauses.
class PauseButton final : public CommonButton {
public:
    // Cleared by the game manager while a restart waits for its trigger.
    static inline bool canPause = true;

    engine::Ref<engine::GameObject> pausePane;

    void onClick() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // Returns the analytics value of the new state.
    const char* Toggle();
    void Pause();
    void Resume();
};
