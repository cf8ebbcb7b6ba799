#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;   // world units
    Vector2 normal;  // from the other collider towards this one
    float separation = 0;
};

// What a collision callback receives. `collider` is the other object's collider and
// `otherCollider` the receiver's own. The pointers are valid during the callback only.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body, if any
    GameObject* gameObject = nullptr;       // the other collider's object
    Transform* transform = nullptr;
    Vector2 relativeVelocity;               // other body's velocity minus own, units/s
    std::vector<ContactPoint2D> contacts;   // empty on exit
    bool enabled = true;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

// The result of a ray probe. Tests as false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid until the collider is disabled or destroyed
    Vector2 point;
    Vector2 normal;
    float distance = 0;  // world units from the origin
    float fraction = 0;  // of the probe's length
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace engine::physics
