#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine::physics {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A simulated body. Its colliders are those on its object and on children without a body
// of their own. Setters work before the body exists (they apply when it is built, at the next
// physics step or query) and inside contact callbacks. Velocities in units/s, angles in degrees.
class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void set_bodyType(RigidbodyType2D t);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void set_isKinematic(bool on) { set_bodyType(on ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    Vector2 velocity() const;
    void set_velocity(Vector2 v);
    float angularVelocity() const;  // degrees/s
    void set_angularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void set_gravityScale(float g);
    float mass() const { return mass_; }
    void set_mass(float m);
    bool freezeRotation() const { return freezeRotation_; }
    void set_freezeRotation(bool on);
    // An unsimulated body takes part in nothing: no motion, contacts or queries.
    bool simulated() const { return simulated_; }
    void set_simulated(bool on);

    Vector2 position() const;
    float rotation() const;  // degrees
    // Puts the body at `p` at the next step (the transform follows after the step).
    void MovePosition(Vector2 p);
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    // Whether any of this body's colliders is in contact with `other`.
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vector2 velocity_;
    float angularVelocity_ = 0;
    float gravityScale_ = 1;
    float mass_ = 1;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    bool awake_ = true;
    // Owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    Vector2 lastPosition_;
    float lastAngle_ = 0;
    bool pending_ = false;
    int listIndex_ = -1;
    Vector2 moveTarget_;
    bool moveTargetSet_ = false;
    // The body's pose at the last pass over non-dynamic trigger pairs (Box2D's units).
    Vector2 passPosition_;
    float passAngle_ = 0;
    bool passKnown_ = false;
    // lastPosition_ and lastAngle_ are the transform's pose as it was last read or written.
    bool poseKnown_ = false;
    // Another body on this object or above it: its write-back moves this one's transform.
    bool nested_ = true;
};

} // namespace engine::physics
