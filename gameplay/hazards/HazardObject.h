#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/EventManager.h"

namespace engine::physics { class Collider2D; }

// A thing that hurts the hero on contact. It never changes health itself: it raises
// HAZARD_COLLECTED and the level controller decides. It returns to its start state on
// HERO_SPAWNED.
class HazardObject : public engine::Behaviour {
public:
    enum class Hazards {
        GENERIC = 0,
        MOTH = 1,
        GIANT_MOTH = 2,
        SPLAT = 3,
        GREEN_CLOUD = 4,
        ROBOT = 5,
        DUSKLET = 6,
        SPOUT = 7,
        STORM_CLOUD = 8,
        ASTEROID = 9,
    };

    // The sound a contact plays, empty for the types that play none.
    static std::string_view SoundOf(Hazards type);

    Hazards Type = Hazards::GENERIC;
    engine::Ref<engine::Component> _animator;
    engine::Ref<engine::physics::Collider2D> _collider;
    bool DisableOnCollision = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
    void Update() override;
    void handleHeroDeath();

    static void Register();

private:
    // One touch hurts once: from a hit until the hero's trigger no longer overlaps any of
    // this object's colliders, further entries are the same touch. A template with a solid
    // body and a trigger box reports two in one step, and a stumbling hero pushed back
    // inside the hazard is entered again when its collisions come back.
    bool hasHeroOverlap() const;
    engine::Ref<engine::physics::Collider2D> _touchingHero;
    EventManager::HeroSpawnedHandler::Scoped _respawn;  // while enabled
};
