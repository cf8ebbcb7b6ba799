#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "gameplay/progress/GameLevel.h"

namespace Assets::scripts::ui { class Fade; }

// The screen before every level: the chosen hero's group with the vortex, its power-up sound,
// the mask growing for 4 s, then a fade to white and the level manager loads the level.
class TransitionController final : public engine::Behaviour {
public:
    static constexpr float TWEEN_SECONDS = 4.0f;
    static constexpr float FADE_SECONDS = 1.0f;

    engine::Ref<engine::ui::Image> swiftailMask, swiftailWhiteout;
    engine::Ref<engine::GameObject> swiftailCharacter, swiftailTransitionParent;
    engine::Ref<engine::ui::Image> skywynMask, skywynWhiteout;
    engine::Ref<engine::GameObject> skywynCharacter, skywynTransitionParent;
    engine::Ref<engine::ui::Image> grappoMask, grappoWhiteout;
    engine::Ref<engine::GameObject> grappoCharacter, grappoTransitionParent;
    engine::Ref<engine::GameObject> vortexSpinner;
    engine::Ref<Assets::scripts::ui::Fade> fade;

    void Start() override;
    void SelectCharacterTransition();
    void StartTweens();
    void endTransition();

private:
    // Without a fade the level still follows FADE_SECONDS later.
    engine::Coroutine WaitThenLeave();
    static void Leave();

    GameCharacter chosenCharacter = GameCharacter::SWIFTAIL;
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::ui::Image> whiteout;
    engine::Ref<engine::ui::Image> mask;
    bool _ended = false;
};
