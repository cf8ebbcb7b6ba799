/*
 * Flies a projectile left from wherever it stood when it was activated, and deactivates it once it
 * is far enough off screen. OnEnable prepares each flight, since a pooled object is activated many
 * times.
 */
#include "gameplay/hazards/ProjectileObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/level/GameplayBridge.h"

void ProjectileObject::OnEnable() {
    _collider = gameObject().GetComponent<engine::physics::Collider2D>();
    _animator = gameplay::FindAnimator(gameObject());
    // The flight starts from this copy, so the spawner must place the object before activating it.
    _targetPosition = transform().position();
    _isActive = true;
    if (auto* c = _collider.get()) c->set_enabled(true);
    gameplay::AnimPlay(_animator.get(), "Anim_Splat");
}

void ProjectileObject::FixedUpdate() {
    if (!_isActive) return;
    _targetPosition.x -= Speed * engine::Time::fixedDeltaTime();
    // The position comes from _targetPosition, so anything else that moves the object is
    // overwritten in the next step.
    transform().SetPosition(_targetPosition);
    if (_targetPosition.x < gameplay::MainCameraPosition().x && gameplay::WorldToViewport(_targetPosition).x < -0.5f)
        gameObject().SetActive(false);
}

void ProjectileObject::Register() {
    engine::reflect::Type<ProjectileObject>("ProjectileObject")
        .Base<engine::Behaviour>()
        .Field("Speed", &ProjectileObject::Speed);
}
