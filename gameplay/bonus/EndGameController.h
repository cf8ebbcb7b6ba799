#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Assets::scripts::ui {

// The game-complete screen: the three hero figures fly in, a flash, and the back key leaves
// for the level select at any moment.
class EndGameController final : public engine::Behaviour {
public:
    engine::Ref<engine::anim::Animator> grappoSplashAnimation, skywynSplashAnimation, swiftailSplashAnimation;
    engine::Ref<engine::ui::Image> flyin;
    engine::Ref<engine::GameObject> characters;
    engine::Ref<engine::ui::Image> charactersHighlight;
    engine::Color fullwhite{1, 1, 1, 1};

    void Start() override;
    void Update() override;
    engine::Coroutine startAnimations();

private:
    void CharactersArrived();
};

} // namespace Assets::scripts::ui
