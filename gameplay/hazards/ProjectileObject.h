#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::physics { class Collider2D; }

// A pooled projectile flying left at `Speed`; it returns to its pool (deactivates) half a
// screen width beyond the left edge of the main camera's view.
class ProjectileObject : public engine::Behaviour {
public:
    float Speed = 10;  // units/s, set by the spawner
    engine::Ref<engine::physics::Collider2D> _collider;
    engine::Ref<engine::Component> _animator;
    engine::Vector3 _targetPosition;
    bool _isActive = false;

    void OnEnable() override;
    void FixedUpdate() override;

    static void Register();
};
