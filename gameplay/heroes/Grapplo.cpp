/*
 * Runs a hero that switches between floor and ceiling. updateHero reads the tap and the ground
 * rays and may set _jump; FixedUpdate consumes it, flips gravity, scale and _isBottom together,
 * and writes the velocity. These three must stay in step, which is why ResetHero restores them
 * all.
 */
#include "gameplay/heroes/Grapplo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/objects/DestructableObject.h"

using engine::physics::Physics2D;

namespace {
// At this speed the longest allowed flip, kFlipReach = 8 units, takes about 0.32 s.
constexpr float kFlipSpeed = 25;  // units/s towards the current floor or ceiling
// A flip goes only towards a surface within this distance: with nothing there the hero would
// rise (or sink) at the flip speed for ever, off the screen.
constexpr float kFlipReach = 8;
}

void Grapplo::init() {
    _initialised = true;
    _isBottom = true;
    _isGrounded = false;
    engine::Transform* sensor = transform().Find("GroundSensor");
    _groundSensor = sensor ? &sensor->gameObject() : nullptr;
    // The camera keeps the hero's screen height while it flips.
    if (auto* cam = engine::render::Camera::main())
        if (auto* follow = cam->gameObject().GetComponent<CameraFollow>()) follow->_followVertical = false;
}

void Grapplo::setUpHero() {
    HeroController::setUpHero();
    init();
}

void Grapplo::updateHero() {
    // init also runs from here and from FixedUpdate in case either comes before setUpHero.
    if (!_initialised) init();
    HeroController::updateHero();
    // The tap is judged with _isGrounded from the previous update, as the rays are cast further
    // down.
    if (_userHasControl && gameplay::FirstTouchBegan()) handleUserInput();
    const engine::Vector3 p = _groundSensor ? _groundSensor->transform().position() : transform().position();
    const auto mask = static_cast<std::uint32_t>(_layermask);
    // Looks both ways, because the hero may be standing on the floor or hanging from the ceiling;
    // either surface within 1 unit counts.
    _isGrounded = Physics2D::Raycast({p.x, p.y}, {0, -1}, 1, mask) || Physics2D::Raycast({p.x, p.y}, {0, 1}, 1, mask);
}

void Grapplo::handleUserInput() {
    if (!_isGrounded || !_canRun) return;
    const engine::Vector3 p = transform().position();
    const float dir = _isBottom ? 1.f : -1.f;
    // Only requests the flip; FixedUpdate carries it out. The ray goes towards the opposite side:
    // up from the floor, down from the ceiling.
    if (Physics2D::Raycast({p.x, p.y}, {0, dir}, kFlipReach, static_cast<std::uint32_t>(_layermask))) _jump = true;
}

void Grapplo::FixedUpdate() {
    if (!_initialised) init();
    auto* b = body();
    if (!b) return;
    // A request made while grounded waits here if the hero has left the surface in the meantime.
    if (_jump && _isGrounded) {
        b->set_gravityScale(-b->gravityScale());
        engine::Vector3 s = transform().localScale();
        s.y = -s.y;
        transform().SetLocalScale(s);
        _jump = false;
        _isBottom = !_isBottom;
        gameplay::PlaySound("Jump", 1.f);
    }
    if (_canRun) {
        // The vertical speed is set anew each step, pressing the hero against its surface between
        // flips as well as carrying it across. Horizontal speed builds up by Acceleration and
        // stops at MaxSpeed.
        _targetVelocity.y = _isBottom ? -kFlipSpeed : kFlipSpeed;
        _targetVelocity.x = std::min(_targetVelocity.x + Acceleration * engine::Time::fixedDeltaTime(), MaxSpeed);
    }
    b->set_velocity(_targetVelocity);
}

void Grapplo::ResetHero() {
    HeroController::ResetHero();
    _isBottom = true;
    // Set to fixed values, not negated, since the hero may die on either side.
    if (auto* b = body()) b->set_gravityScale(1);
    engine::Vector3 s = transform().localScale();
    s.y = 1;
    transform().SetLocalScale(s);
    _jump = false;
}

void Grapplo::onContactEnter(engine::physics::Collider2D& other) {
    if (!other.CompareTag("Object")) return;
    if (_powerTime > 0) {
        // While the power lasts the obstacle becomes a trigger, so the hero passes through instead
        // of being stopped, and the base class never sees the contact.
        other.set_isTrigger(true);
        if (auto* obstacle = other.gameObject().GetComponent<DestructableObject>()) obstacle->DestroyObject();
        return;
    }
    HeroController::onContactEnter(other);
}

// An obstacle the hero has passed stays passable.
void Grapplo::onContactExit(engine::physics::Collider2D&) {}

void Grapplo::startPowerUp() {
    HeroController::startPowerUp();
    gameplay::PlaySound("Power_UP_Grappo", 1.f);
}

void Grapplo::Register() {
    engine::reflect::Type<Grapplo>("Grapplo").Base<HeroController>().Method("handleUserInput", &Grapplo::handleUserInput);
}
