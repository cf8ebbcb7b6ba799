#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/EventManager.h"

namespace engine::physics { class Collider2D; }

// A cloud that flashes whenever the hero passes through and hurts it once per life.
class HazardStormCloud : public engine::Behaviour {
public:
    engine::Ref<engine::Component> cloudAnimator;
    engine::Ref<engine::Component> lightningAnimator;
    bool isColliding = false;
    bool wasHit = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics::Collider2D& other) override;
    void handleHeroDeath();

    static void Register();

private:
    EventManager::HeroSpawnedHandler::Scoped _respawn;  // while enabled
};
