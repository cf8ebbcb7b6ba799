#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The bonus cut-scene's choice of animation: the one object of the selected hero and the
// selected chapter's bonus level is shown, the others hidden (none for chapters 0 and 3).
class BonusAnimationScene final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> UnlockGrapplo2, UnlockSwiftail2, UnlockSkywyn2;
    engine::Ref<engine::GameObject> UnlockGrapplo3, UnlockSwiftail3, UnlockSkywyn3;

    void Start() override;
};
