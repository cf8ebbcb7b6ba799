#pragma once
#include "engine/core/Component.h"

// The level's pause button. `canPause` decides whether going to the background opens the
// pause pane; the game manager clears it while a restart waits for its trigger.
class PauseButton : public engine::Behaviour {
public:
    static void Register();

    bool canPause = true;
};
