/*
 * Runs a hero with two jumps: an ordinary one, and a sticky one that rises to a marked surface
 * overhead and runs along it upside down. A tap picks the sticky jump if the rays find such a
 * surface, else requests the ordinary one, which updateHero starts once grounded. FixedUpdate owns
 * the final velocity: in a sticky jump the vertical part is held in _targetVelocity, otherwise it
 * is read back from the body. Leaving the surface goes through endStickyJump, which restores
 * gravity, flags and picture.
 */
#include "gameplay/heroes/GrapploTwo.h"

#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/heroes/GrapploStickable.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/objects/DestructableObject.h"

using engine::physics::Physics2D;
using engine::physics::RaycastHit2D;

namespace {

constexpr float kGroundRay = 0.6f;
// Ten rays 0.08 apart reach from the hero's centre to 0.72 units to its right.
constexpr int kStickyRays = 10;
constexpr float kStickyRaySpacing = 0.08f;
constexpr float kStickyTolerance = 0.05f;

} // namespace

void GrapploTwo::setUpHero() {
    HeroController::setUpHero();
    _isGrounded = false;
    // The picture may sit on a child (the template's "Costume"): the upside-down look must
    // reach the renderer that draws the hero.
    _spriteRenderer = gameObject().GetComponentInChildren<engine::render::SpriteRenderer>(true);
}

void GrapploTwo::updateHero() {
    HeroController::updateHero();
    if (_userHasControl && gameplay::FirstTouchBegan()) handleUserInput();
    const engine::Vector3 p = transform().position();
    _isGrounded = static_cast<bool>(
        Physics2D::Raycast({p.x, p.y}, {0, -1}, kGroundRay, static_cast<std::uint32_t>(_layermask)));
    // _triggerJump stays set until the ground ray hits, so a request is not lost between frames.
    if (_triggerJump && _isGrounded) doStandardJump();
    else if (_jump && _isGrounded) _jump = false;  // landed
    // A hero on a sticky jump is off the ground but must not show the jump animation.
    gameplay::AnimSetBool(_animator.get(), "isJumping", _isStickyJump ? false : !_isGrounded);
}

void GrapploTwo::handleUserInput() {
    // Comes before the ground check, since a hero on the ceiling is not grounded and could not let
    // go otherwise.
    if (_isStickyJump && _isStickyAttached) {
        releaseStickyJump();
        return;
    }
    if (!_isGrounded || !_canRun) return;
    const RaycastHit2D hit = getStickyJumpHit();
    if (hit) doStickyJump(hit);
    else _triggerJump = true;
}

RaycastHit2D GrapploTwo::getStickyJumpHit() const {
    const engine::Vector3 p = transform().position();
    const float length = LowGravity ? _stickDistanceMax * 2 : _stickDistanceMax;
    RaycastHit2D found;
    for (int i = 0; i < kStickyRays; ++i) {
        const RaycastHit2D hit = Physics2D::Raycast({p.x + kStickyRaySpacing * static_cast<float>(i), p.y}, {0, 1},
                                                    length, static_cast<std::uint32_t>(_layermask));
        // The last matching ray wins, so the result is the hit furthest to the right, not the
        // nearest. A ray whose first collider lacks the marker does not count, even if a marked
        // one lies behind it. With no match the returned hit tests false.
        if (hit && hit.collider->gameObject().GetComponent<GrapploStickable>()) found = hit;
    }
    return found;
}

void GrapploTwo::doStandardJump() {
    _triggerJump = false;
    _jump = true;
    _isGrounded = false;
    // Written to the body, not to _targetVelocity: the next FixedUpdate copies the body's vertical
    // speed, so the jump carries through.
    setBodyVerticalVelocity(JumpForce);
    gameplay::AnimSetBool(_animator.get(), "isJumping", true);
}

void GrapploTwo::doStickyJump(const RaycastHit2D& hit) {
    _stickDistanceTarget = hit.distance;
    _isStickyJump = true;
    _jump = true;
    _isGrounded = false;
    // With gravity off and FixedUpdate no longer reading the body's vertical speed, this value
    // keeps the hero rising and then pressed to the surface.
    _targetVelocity.y = _stickyJumpForce;
    if (auto* b = body()) b->set_gravityScale(0);
    setUpsideDown(true);
}

void GrapploTwo::FixedUpdate() {
    auto* b = body();
    if (!b) return;
    if (_isStickyJump) updateStickyJump();
    else _targetVelocity.y = b->velocity().y;
    runStep(engine::Time::fixedDeltaTime(), 1);
    b->set_velocity(_targetVelocity);
}

void GrapploTwo::updateStickyJump() {
    const RaycastHit2D hit = getStickyJumpHit();
    // The step that marks the attachment does not compare distances yet; that starts with the next
    // one.
    if (!_isStickyAttached) {
        if (hit) _isStickyAttached = true;
        return;
    }
    // No surface counts as a gap of 0. The gap only shrinks while the hero flies up; one that
    // differs from the closest seen means the surface has ended or stepped away.
    const float distance = hit ? hit.distance : 0.f;
    // With a closest gap of 0.40, a hit at 0.43 is within the tolerance of 0.05, while 0.50 or no
    // hit at all ends the jump. The test of `hit` keeps a miss, which counts as 0, from being
    // stored as the closest gap.
    if (hit && distance <= _stickDistanceTarget) _stickDistanceTarget = distance;
    else if (std::fabs(_stickDistanceTarget - distance) > kStickyTolerance) endStickyJump();
}

// Clears the vertical speed in both places: when called from within FixedUpdate, _targetVelocity
// is still written to the body afterwards.
void GrapploTwo::endStickyJump() {
    setBodyVerticalVelocity(0);
    if (auto* b = body()) b->set_gravityScale(_defaultGravityScale);
    _targetVelocity.y = 0;
    _isStickyJump = false;
    _jump = false;
    setUpsideDown(false);
}

void GrapploTwo::releaseStickyJump() {
    endStickyJump();
    if (auto* b = body()) _targetVelocity.y = b->velocity().y;
    // Must follow endStickyJump, which zeroes this speed. As the sticky flag is now off, the next
    // FixedUpdate picks the value up from the body.
    setBodyVerticalVelocity(_stickyJumpReleaseForce);
}

void GrapploTwo::setUpsideDown(bool on) {
    // NORMAL mode turns the whole object, children included; other modes flip just the picture and
    // leave the transform alone.
    if (Mode == HeroMode::NORMAL) {
        engine::Vector3 s = transform().localScale();
        s.y = on ? -1.f : 1.f;
        transform().SetLocalScale(s);
    } else if (auto* sprite = _spriteRenderer.get()) {
        sprite->flipY = on;
    }
}

void GrapploTwo::setBodyVerticalVelocity(float vy) {
    auto* b = body();
    if (!b) return;
    engine::Vector2 v = b->velocity();
    v.y = vy;
    b->set_velocity(v);
}

void GrapploTwo::ResetHero() {
    HeroController::ResetHero();
    releaseStickyJump();
    // The release pushes off a surface; a hero waiting to respawn stays where it is put.
    setBodyVerticalVelocity(0);
    _targetVelocity.y = 0;
    if (auto* b = body()) b->set_gravityScale(_defaultGravityScale);
    // The release above restores the scale only in NORMAL mode; this does it whatever the mode.
    engine::Vector3 s = transform().localScale();
    s.y = 1;
    transform().SetLocalScale(s);
    _jump = false;
}

void GrapploTwo::KillHero() {
    // A second kill must not release again, as that would give the dead hero another push.
    if (isDead()) return;
    releaseStickyJump();
    HeroController::KillHero();
}

void GrapploTwo::onContactEnter(engine::physics::Collider2D& other) {
    if (!other.CompareTag("Object")) return;
    if (_powerTime <= 0) {
        HeroController::onContactEnter(other);
        return;
    }
    // With the power active the obstacle turns into a trigger, letting the hero run through while
    // it is destroyed.
    other.set_isTrigger(true);
    if (auto* obstacle = other.gameObject().GetComponent<DestructableObject>()) obstacle->DestroyObject();
}

// An obstacle passed stays passable.
void GrapploTwo::onContactExit(engine::physics::Collider2D&) {}

void GrapploTwo::startPowerUp() {
    HeroController::startPowerUp();
    gameplay::PlaySound("Power_UP_Grappo", 1.f);
}

// Lists the tuning values and the input handler; the jump flags are runtime state and are left
// out.
void GrapploTwo::Register() {
    engine::reflect::Type<GrapploTwo>("GrapploTwo")
        .Base<HeroController>()
        .Field("_stickDistanceMax", &GrapploTwo::_stickDistanceMax)
        .Field("_stickyJumpForce", &GrapploTwo::_stickyJumpForce)
        .Field("_stickyJumpReleaseForce", &GrapploTwo::_stickyJumpReleaseForce)
        .Field("_defaultGravityScale", &GrapploTwo::_defaultGravityScale)
        .Field("LowGravity", &GrapploTwo::LowGravity)
        .Field("JumpForce", &GrapploTwo::JumpForce)
        .Method("handleUserInput", &GrapploTwo::handleUserInput);
}
