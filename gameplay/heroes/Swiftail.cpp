/*
 * Runs and jumps a ground hero. A tap in the frame update only records a jump request; the physics
 * step checks the ground, carries the request out and combines it with the shared run speed. The
 * power raises two factors that this step reads, one for speed and one for jumping.
 */
#include "gameplay/heroes/Swiftail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/level/GameplayBridge.h"

void Swiftail::setUpHero() {
    HeroController::setUpHero();
    engine::Transform* sensor = transform().Find("GroundSensor");
    _groundSensor = sensor ? &sensor->gameObject() : nullptr;
    _isGrounded = true;
}

void Swiftail::updateHero() {
    HeroController::updateHero();
    if (_userHasControl && gameplay::FirstTouchBegan()) handleUserInput();
    gameplay::AnimSetBool(_animator.get(), "grounded", _isGrounded);
}

void Swiftail::handleUserInput() {
    // A tap in the air is dropped, so there is no double jump.
    if (_isGrounded && _canRun) _triggerJump = true;
}

void Swiftail::FixedUpdate() {
    auto* b = body();
    if (!b) return;
    const float dt = engine::Time::fixedDeltaTime();
    // Without a sensor child the hero's own position is probed.
    const engine::Vector3 p = _groundSensor ? _groundSensor->transform().position() : transform().position();
    _isGrounded = engine::physics::Physics2D::OverlapCircle({p.x, p.y}, 0.1f, static_cast<std::uint32_t>(_layermask)) != nullptr;
    float vy = b->velocity().y;
    // The ground is probed afresh just above. If it was lost since the tap, the request waits and
    // fires on landing.
    if (_triggerJump && _isGrounded) {
        // Replaces the vertical speed, so jump height does not depend on the speed before.
        vy = JumpForce * _jumpBoost;
        gameplay::AnimSetTrigger(_animator.get(), "jump");
        _triggerJump = false;
        gameplay::PlaySound("Jump", 0.5f);
    }
    const float vx = runStep(dt, _speedBoost);
    _targetVelocity = {vx, vy};
    b->set_velocity(_targetVelocity);
}

void Swiftail::ResetHero() {
    HeroController::ResetHero();
    // The base reset zeroes the power timer without calling endPowerUp, so the factors must be
    // cleared here.
    _speedBoost = _jumpBoost = 1;
    _triggerJump = false;
}

void Swiftail::startPowerUp() {
    HeroController::startPowerUp();
    gameplay::PlaySound("Power_UP_Swiftail", 1.f);
    _jumpBoost = JumpBoost;
    _speedBoost = SpeedBoost;
    // Jumps straight to the boosted cap instead of accelerating up to it.
    _targetVelocity.x = SpeedBoost * CurrentMaxSpeed;
    gameplay::AnimSetTrigger(_animator.get(), "powerup");
}

void Swiftail::endPowerUp() {
    HeroController::endPowerUp();
    _speedBoost = _jumpBoost = 1;
}

void Swiftail::Register() {
    engine::reflect::Type<Swiftail>("Swiftail")
        .Base<HeroController>()
        .Field("JumpForce", &Swiftail::JumpForce)
        .Field("SpeedBoost", &Swiftail::SpeedBoost)
        .Field("JumpBoost", &Swiftail::JumpBoost)
        .Method("handleUserInput", &Swiftail::handleUserInput);
}
