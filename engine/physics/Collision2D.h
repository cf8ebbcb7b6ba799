#pragma once
#include <cstddef>
#include <utility>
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

// The contact points of a collision. Worked out from the touching shapes when first read, so
// a callback that never looks at them costs nothing; the physics settles any not yet read
// before it changes a shape or a body. Read-only, like a const vector.
class ContactPoints {
public:
    // Fills the points on first read.
    struct Source {
        virtual ~Source() = default;
        virtual void Fill(std::vector<ContactPoint2D>& out) const = 0;
    };

    ContactPoints() = default;
    ContactPoints(std::vector<ContactPoint2D> points) : points_(std::move(points)) {}
    // A copy holds the points themselves.
    ContactPoints(const ContactPoints& o) : points_(o.get()) {}
    ContactPoints& operator=(const ContactPoints& o) {
        if (this != &o) {
            points_ = o.get();
            source_ = nullptr;
        }
        return *this;
    }

    const std::vector<ContactPoint2D>& get() const {
        if (source_) Settle();
        return points_;
    }
    operator const std::vector<ContactPoint2D>&() const { return get(); }
    std::size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    const ContactPoint2D& operator[](std::size_t i) const { return get()[i]; }
    const ContactPoint2D& at(std::size_t i) const { return get().at(i); }
    const ContactPoint2D& front() const { return get().front(); }
    const ContactPoint2D& back() const { return get().back(); }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }

    // Used by the physics.
    void Reset(const Source* source) {
        points_.clear();
        source_ = source;
    }
    bool Unsettled() const { return source_ != nullptr; }
    void Settle() const {
        const Source* s = source_;
        source_ = nullptr;
        s->Fill(points_);
    }

private:
    mutable std::vector<ContactPoint2D> points_;
    mutable const Source* source_ = nullptr;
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
    ContactPoints contacts;                 // empty on exit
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
