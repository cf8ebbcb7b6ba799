#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::render { class TrailRenderer; }

namespace Assets::scripts::game::controllers {

// The hero's power trail: sits just behind the hero and drifts up and down within ±0.2.
class TrailBobber final : public engine::Behaviour {
public:
    engine::Ref<engine::render::TrailRenderer> tr;
    float trailDirection = 0.1f;
    float trailPosY = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static void Register();

private:
    void sortBehindHero();
};

} // namespace Assets::scripts::game::controllers
