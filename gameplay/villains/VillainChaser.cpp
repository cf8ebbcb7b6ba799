/*
 * Places the villain and the hero at creation, remembers the gap between them, and then on each
 * physics step looks up the hero and passes it to the subclass's chase. Subclasses call hold from
 * chase to keep that gap at the start.
 */
#include "gameplay/villains/VillainChaser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/heroes/HeroController.h"
#include "gameplay/level/GameplayBridge.h"

namespace {
// Offset of the viewport point (v, 0) from the camera's centre, in world units.
float ScreenOffsetX(float v) { return gameplay::ViewportToWorld({v, 0, 0}).x - gameplay::MainCameraPosition().x; }
}

engine::physics::Rigidbody2D* VillainChaser::body() const { return _body.get(); }

void VillainChaser::Awake() {
    if (auto* h = engine::GameObject::FindWithTag("Hero")) hero = &h->transform();
    _body = gameObject().GetComponent<engine::physics::Rigidbody2D>();
    engine::Vector3 p = transform().position();
    p.x = ScreenOffsetX(startViewportX());
    transform().SetPosition(p);
    if (auto* h = hero.get()) {
        engine::Vector3 hp = h->position();
        hp.x = ScreenOffsetX(0) + 3;
        h->SetPosition(hp);
        // With a view 20 units wide the villain starts at x = 6, the hero at -10 + 3 = -7, and the
        // gap is 13.
        _distance = p.x - hp.x;
    }
    placed();
}

HeroController* VillainChaser::findHero() {
    if (!hero)
        if (auto* h = engine::GameObject::FindWithTag("Hero")) hero = &h->transform();
    HeroController* controller = hero ? hero->gameObject().GetComponent<HeroController>() : nullptr;
    // The lookup runs on every physics step, so the flag limits the warning to once per villain.
    if (!controller && !_loggedNoHero) {
        engine::Log::Warning("Villain " + name() + ": no hero with a hero controller; the villain stands still");
        _loggedNoHero = true;
    }
    return controller;
}

void VillainChaser::FixedUpdate() {
    HeroController* h = findHero();
    // Subclasses use _body in chase without a check and rely on this one.
    if (!h || !_body) return;
    chase(*h, engine::Time::fixedDeltaTime());
}

void VillainChaser::hold(HeroController& heroController, float dt) {
    if (_distanceTime <= 0) return;
    _distanceTime -= dt;
    engine::Vector3 p = transform().position();
    p.x = heroController.transform().position().x + _distance;
    transform().SetPosition(p);
    // Taking over the hero's target speed lets the villain start from the hero's pace once the
    // hold ends.
    _velocity.x = heroController._targetVelocity.x;
}

bool VillainChaser::RayHits(engine::Vector2 origin, engine::Vector2 direction, float length, int mask) {
    return static_cast<bool>(
        engine::physics::Physics2D::Raycast(origin, direction, length, static_cast<std::uint32_t>(mask)));
}
