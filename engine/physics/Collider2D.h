#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

class b2Body;
class b2Fixture;

namespace engine::physics {

class PhysicsWorld;
class Rigidbody2D;

// A 2D shape on an object. With a Rigidbody2D on the object or a parent, the shape moves
// with that body; without one it is static and follows its transform when code moves it.
// The shape is built at the next physics step (or query) after it is enabled. Disabling the
// collider ends its contacts at once: the other side gets its exit callback.
class Collider2D : public Behaviour {
public:
    // Geometry in the object's local space, before the object's scale.
    struct Shape {
        enum class Kind { Circle, Polygon, Polyline } kind = Kind::Polygon;
        std::vector<Vector2> points;  // Polygon: outline (any winding); Polyline: 2 or more points
        Vector2 center;               // Circle
        float radius = 0;             // Circle
    };

    ~Collider2D() override;

    // Surface friction against other colliders (Box2D mixes the two by their geometric mean);
    // read when the collider's shapes are built.
    float friction = 0.4f;

    bool isTrigger() const { return isTrigger_; }
    // A trigger reports overlaps and does not push. Safe at any time, also in a contact callback.
    void set_isTrigger(bool on);
    Vector2 offset() const { return offset_; }
    void set_offset(Vector2 o);

    // World-space box around the shape; an empty box at the object when the collider is off.
    Bounds bounds() const;
    // The body the shape moves with, or null (static collider).
    Rigidbody2D* attachedRigidbody() const;
    // Whether a contact with `other` is in progress (as of the last physics step).
    bool IsTouching(const Collider2D& other) const;
    bool OverlapPoint(Vector2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    virtual void BuildShapes(std::vector<Shape>& out) const = 0;

protected:
    // Subclasses call this when their geometry changes; contacts carry on if still touching.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vector2 offset_;
    // Owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    b2Body* ownBody_ = nullptr;         // for a collider without a Rigidbody2D
    Rigidbody2D* attached_ = nullptr;
    Vector3 builtScale_{1, 1, 1};
    Vector2 lastPosition_;
    float lastAngle_ = 0;
    bool pending_ = false;
    bool registered_ = false;
    int listIndex_ = -1;
    int liveContacts_ = 0;
};

} // namespace engine::physics
