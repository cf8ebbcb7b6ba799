#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine { class Transform; }
namespace engine::physics { class Rigidbody2D; }
class HeroController;

// What the five villains share: the placement at creation (villain at 80 % of the screen
// width, hero 3 units right of the left edge), the hold at the starting lead for the first
// `_distanceTime` seconds of physics time, and the hero whose speed limit they follow.
class VillainChaser : public engine::Behaviour {
public:
    float _maxSpeed = 10;
    float _acceleration = 10;  // units/s²
    engine::Vector2 _velocity;
    engine::Ref<engine::physics::Rigidbody2D> _body;
    engine::Ref<engine::Transform> hero;
    float _distance = 0;
    float _distanceTime = 2;  // s

    engine::physics::Rigidbody2D* body() const;

    void Awake() override;
    void FixedUpdate() override;

protected:
    // Where the villain starts, as a fraction of the screen width.
    virtual float startViewportX() const { return 0.8f; }
    virtual void placed() {}
    // One chase step; the hero exists.
    virtual void chase(HeroController& heroController, float dt) = 0;
    // The hold that follows every chase step while time of it remains.
    void hold(HeroController& heroController, float dt);
    static bool RayHits(engine::Vector2 origin, engine::Vector2 direction, float length, int mask);

private:
    HeroController* findHero();
    bool _loggedNoHero = false;
};
