/*
 * Drives running villains on each physics step: rays find ground, jump markers and walls, a
 * grounded villain jumps at either of the last two, and its horizontal speed grows up to the
 * hero's present limit. The subclasses differ in the probe offsets, lengths and animator settings
 * they pass in. Their registration is split into two field groups, so that one of them can add its
 * own field between.
 */
#include "gameplay/villains/GroundVillain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/hazards/DuskletJumpSpot.h"
#include "gameplay/heroes/HeroController.h"
#include "gameplay/level/GameplayBridge.h"

using engine::physics::Physics2D;

void GroundVillain::Awake() {
    VillainChaser::Awake();
    _animator = gameplay::FindAnimator(gameObject());
}

bool GroundVillain::isGrounded() const {
    const engine::Vector3 p = transform().position();
    return RayHits({p.x, p.y + _probes.groundY}, {0, -1}, _probes.groundLength, layerMask);
}

bool GroundVillain::isJumpTrigger() const {
    const engine::Vector3 p = transform().position();
    auto hit = Physics2D::Raycast({p.x, p.y + _probes.markerY}, {1, 0}, _probes.markerLength,
                                  static_cast<std::uint32_t>(jumpLayerMask));
    if (!hit) return false;
    if (_probes.logsMarkerTag) engine::Log::Info(hit.collider->gameObject().tag());
    // A marker in range is not enough: DuskletJumpSpot::Allows has the last word on the object
    // that was hit.
    return DuskletJumpSpot::Allows(hit.collider->gameObject(), nullptr);
}

bool GroundVillain::isAtWall() const {
    const engine::Vector3 p = transform().position();
    auto hit = Physics2D::Raycast({p.x + 0.5f, p.y + _probes.wallY}, {1, 0}, _probes.wallLength,
                                  static_cast<std::uint32_t>(layerMask));
    // Jump markers are left to isJumpTrigger; without the tag check, one whose layer is also in
    // layerMask would count as a wall.
    return hit && !hit.collider->CompareTag("DuskletJumpMarker");
}

void GroundVillain::jump() {
    auto* b = _body.get();
    if (!b) return;
    // The vertical speed is replaced, not added to, so each jump takes off at JumpForce whatever
    // the fall speed was.
    _velocity = {b->velocity().x, JumpForce};
    b->set_velocity(_velocity);
    _isGrounded = false;
    if (_probes.picksJumpType) gameplay::AnimSetInteger(_animator.get(), "type", engine::Random::Range(0, 3));
}

void GroundVillain::chase(HeroController& heroController, float dt) {
    auto* b = _body.get();
    _isGrounded = isGrounded();
    // The marker ray is cast only when grounded, so an airborne villain neither tests markers nor
    // logs their tags.
    _isJump = _isGrounded && isJumpTrigger();
    _isWall = isAtWall();
    gameplay::AnimSetBool(_animator.get(), _probes.jumpingBool, !_isGrounded);
    // The body's own vertical speed is carried over because the whole velocity is written back
    // below; an old _velocity.y would undo what gravity did since the last step.
    float vy = b->velocity().y;
    if (_isGrounded && (_isJump || _isWall)) {
        jump();
        vy = _velocity.y;
    }
    _maxSpeed = heroController.CurrentMaxSpeed;
    _velocity.y = vy;
    _velocity.x = std::min(_velocity.x + _acceleration * dt, _maxSpeed);
    b->set_velocity(_velocity);
    // The hold runs after set_velocity, so the x speed it stores reaches the body on the next
    // step, as the start for that step's acceleration.
    hold(heroController, dt);
}

namespace {
template <class T>
engine::reflect::Type<T>& GroundFields(engine::reflect::Type<T>& t) {
    t.Field("layerMask", &T::layerMask).Field("jumpLayerMask", &T::jumpLayerMask);
    return t;
}
template <class T>
void CommonFields(engine::reflect::Type<T>& t) {
    t.Field("_maxSpeed", &T::_maxSpeed)
        .Field("_acceleration", &T::_acceleration)
        .Field("JumpForce", &T::JumpForce)
        .Field("_distanceTime", &T::_distanceTime);
}
} // namespace

void VillainRollcrag::Register() {
    engine::reflect::Type<VillainRollcrag> t("VillainRollcrag");
    t.Base<engine::Behaviour>();
    CommonFields(GroundFields(t));
}

void VillainDuskfang::Register() {
    engine::reflect::Type<VillainDuskfang> t("VillainDuskfang");
    t.Base<engine::Behaviour>();
    CommonFields(GroundFields(t));
}

void VillainWolf::Register() {
    engine::reflect::Type<VillainWolf> t("VillainWolf");
    t.Base<engine::Behaviour>();
    GroundFields(t).Field("offset", &VillainWolf::offset);
    CommonFields(t);
}
