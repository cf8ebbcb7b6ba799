/*
 * Moves a patrolling minion with short raycasts. Update decides from the hero's distance whether
 * it is active, and FixedUpdate then probes the ground, ledge, marker and wall, chooses between
 * jumping, turning and walking on, and writes the body's velocity. A hero respawn puts the minion
 * back at its starting place. The rule for who may use a jump marker also lives here.
 */
#include "gameplay/hazards/DuskletHazard.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/EventManager.h"
#include "gameplay/hazards/DuskletJumpSpot.h"
#include "gameplay/level/GameplayBridge.h"

using engine::physics::Physics2D;

namespace {
constexpr float kProbeLength = 0.9f;
}

// A marker without a spot component, or with no minion named in it, serves every minion. One that
// names a minion serves that one alone, so a null jumper is refused there.
bool DuskletJumpSpot::Allows(const engine::GameObject& marker, const DuskletHazard* jumper) {
    if (!marker.CompareTag("DuskletJumpMarker")) return false;
    auto* spot = marker.GetComponent<DuskletJumpSpot>();
    if (!spot || !spot->dusklet) return true;
    return jumper && spot->dusklet.get() == jumper;
}

void DuskletJumpSpot::Register() {
    engine::reflect::Type<DuskletJumpSpot>("DuskletJumpSpot")
        .Base<engine::Behaviour>()
        .Field("dusklet", &DuskletJumpSpot::dusklet);
}

void DuskletHazard::Awake() {
    _velocity.x = _maxSpeed * _direction;
    _body = gameObject().GetComponent<engine::physics::Rigidbody2D>();
    _animator = gameplay::FindAnimator(gameObject());
    // With a trigger width the body sleeps until Update sees the hero near; otherwise the minion
    // is active at once.
    if (triggerWidth > 0) {
        if (auto* b = _body.get()) b->Sleep();
        if (auto* h = engine::GameObject::FindWithTag("Hero")) hero = &h->transform();
    } else {
        _isActive = true;
    }
    _initPosition = transform().position();
}

void DuskletHazard::OnEnable() {
    _respawn = {EventManager::OnHeroRespawn, [this] { handleHeroDeath(); }};
}

void DuskletHazard::OnDisable() { _respawn.Reset(); }

void DuskletHazard::Update() {
    if (triggerWidth <= 0) return;
    if (!hero)  // the hero may wake after the minion
        if (auto* h = engine::GameObject::FindWithTag("Hero")) hero = &h->transform();
    if (!hero) return;
    // The width spans both sides: 40 means less than 20 units to the left or right, and height
    // does not matter.
    _isActive = std::fabs(transform().position().x - hero->position().x) < triggerWidth / 2;
    if (_isActive)
        if (auto* b = _body.get(); b && b->IsSleeping()) b->WakeUp();
}

bool DuskletHazard::isGrounded() const {
    const engine::Vector3 p = transform().position();
    return static_cast<bool>(Physics2D::Raycast({p.x, p.y}, {0, -1}, kProbeLength, static_cast<std::uint32_t>(layerMask)));
}

bool DuskletHazard::isAtEdge() const {
    const engine::Vector3 p = transform().position();
    // Looks down from half a unit ahead; finding nothing means a ledge. In the air that would
    // often be true too, so FixedUpdate asks only when grounded.
    return !Physics2D::Raycast({p.x + 0.5f * _direction, p.y}, {0, -1}, kProbeLength,
                               static_cast<std::uint32_t>(layerMask));
}

bool DuskletHazard::isJumpTrigger() const {
    const engine::Vector3 p = transform().position();
    auto hit = Physics2D::Raycast({p.x, p.y}, {_direction, 0}, kProbeLength, static_cast<std::uint32_t>(jumpLayerMask));
    return hit && DuskletJumpSpot::Allows(hit.collider->gameObject(), this);
}

bool DuskletHazard::isAtWall() const {
    const engine::Vector3 p = transform().position();
    auto hit = Physics2D::Raycast({p.x + 0.5f * _direction, p.y}, {_direction, 0}, kProbeLength,
                                  static_cast<std::uint32_t>(layerMask));
    // Jump markers are not walls, even if the wall mask includes their layer.
    return hit && !hit.collider->CompareTag("DuskletJumpMarker");
}

void DuskletHazard::jump() {
    auto* b = _body.get();
    if (!b) return;
    _velocity = {b->velocity().x, JumpForce};
    b->set_velocity(_velocity);
    _isGrounded = false;
}

// Flips the costume along with the direction, so the two must change together.
void DuskletHazard::turn() {
    _direction = -_direction;
    _velocity.x = -_velocity.x;
    if (auto* c = costume.get()) {
        const engine::Vector3 s = c->transform().localScale();
        c->transform().SetLocalScale({-s.x, 1, 1});
    }
}

void DuskletHazard::FixedUpdate() {
    auto* b = _body.get();
    if (!_isActive || !b) return;
    _isGrounded = isGrounded();
    _isEdge = _isGrounded && isAtEdge();
    _isJump = _isGrounded && isJumpTrigger();
    _isWall = isAtWall();
    gameplay::AnimSetBool(_animator.get(), "isJumping", !_isGrounded);
    float vy = b->velocity().y;
    // Jumping goes before turning, so a marker at a ledge makes the minion leap instead of turning
    // back.
    if (_isGrounded && _isJump) {
        jump();
        // vy was read before the jump; without this the write below would put the old vertical
        // speed back and cancel it.
        vy = _velocity.y;
    } else if ((_isGrounded && (_isWall || _isEdge)) || (!_isGrounded && _isWall)) {
        turn();
    }
    // Walking speed is renewed on each step while the vertical speed is kept: after a turn to the
    // right at speed 5 while falling at 3, this gives (5, -3).
    _velocity = {_maxSpeed * _direction, vy};
    b->set_velocity(_velocity);
}

// Restarts the minion walking left, with the costume scale that belongs to that direction. One
// with a trigger width stays inactive until Update measures the distance again.
void DuskletHazard::handleHeroDeath() {
    _direction = -1;
    _isActive = triggerWidth <= 0;
    gameplay::AnimSetBool(_animator.get(), "isJumping", false);
    if (auto* c = costume.get()) c->transform().SetLocalScale({1, 1, 1});
    _velocity = {0, 0};
    if (auto* b = _body.get()) b->set_velocity({0, 0});
    transform().SetPosition(_initPosition);
}

void DuskletHazard::Register() {
    engine::reflect::Type<DuskletHazard>("DuskletHazard")
        .Base<engine::Behaviour>()
        .Field("_maxSpeed", &DuskletHazard::_maxSpeed)
        .Field("_direction", &DuskletHazard::_direction)
        .Field("JumpForce", &DuskletHazard::JumpForce)
        .Field("triggerWidth", &DuskletHazard::triggerWidth)
        .Field("costume", &DuskletHazard::costume)
        .Field("layerMask", &DuskletHazard::layerMask)
        .Field("jumpLayerMask", &DuskletHazard::jumpLayerMask)
        .Method("handleHeroDeath", &DuskletHazard::handleHeroDeath);
}
