#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "gameplay/EventManager.h"

namespace engine { class GameObject; class Transform; }
namespace engine::physics { class Collider2D; class Rigidbody2D; }

// A minion that walks left and right, turns at walls and ledges and jumps at jump markers.
// Its contact damage comes from a HazardObject of type DUSKLET on the same object.
class DuskletHazard : public engine::Behaviour {
public:
    float _maxSpeed = 5;      // units/s
    float _direction = -1;    // -1 left, +1 right
    float JumpForce = 25;     // units/s upwards
    float triggerWidth = 40;  // 0 or less: always active
    engine::Ref<engine::GameObject> costume;
    int layerMask = 0;        // ground and walls
    int jumpLayerMask = 0;    // jump markers
    engine::Vector2 _velocity;
    engine::Ref<engine::physics::Rigidbody2D> _body;
    bool _isGrounded = false, _isEdge = false, _isJump = false, _isWall = false;
    engine::Ref<engine::Component> _animator;
    engine::Ref<engine::Transform> hero;
    bool _isActive = false;
    engine::Vector3 _initPosition;

    bool isGrounded() const;
    bool isAtEdge() const;
    bool isJumpTrigger() const;
    bool isAtWall() const;
    void jump();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::physics::Collider2D&) override {}
    void handleHeroDeath();

    static void Register();

private:
    void turn();

    EventManager::HeroSpawnedHandler::Scoped _respawn;  // while enabled
};
