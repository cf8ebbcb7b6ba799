#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

// The transition screen before every level: when its tweens (4 s) and the closing fade (1 s)
// have run, the level manager of the game manager loads the level's scene.
class TransitionController : public engine::Behaviour {
public:
    static constexpr float TWEEN_SECONDS = 4.0f;
    static constexpr float FADE_SECONDS = 1.0f;

    static void Register();

    void Start() override;
    void endTransition();

private:
    engine::Coroutine Run();
    engine::Coroutine FadeThenLoad();
};
