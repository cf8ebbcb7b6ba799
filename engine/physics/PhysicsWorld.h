#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collision2D.h"

namespace engine::physics {

class Collider2D;
class Rigidbody2D;

// The Box2D world of the current engine World, its bodies and fixtures, the layer matrix and
// the contact bookkeeping. Game code goes through Physics2D, Rigidbody2D and the colliders.
// Contacts are buffered during the Box2D step (the world is locked then) and delivered after
// it; a contact ended outside the step (collider disabled, body removed, object deactivated)
// delivers its exit at once. Stays are sent each step while a body of the pair is awake.
// Callbacks go to every component of both objects (disabled behaviours included) while the
// object is active. Main thread only.
class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current World's physics (created on first use).
    static PhysicsWorld& Get();

    void PhysicsStep(float fixedDt) override;
    // Builds the bodies and shapes enabled since the last step.
    void Flush();

    // --- settings (initialised from ProjectSettings; they outlive scene loads) ---
    Vector2 gravity() const;
    void SetGravity(Vector2 g);
    bool LayersCollide(int a, int b) const;
    // Also silences triggers; pairs in contact get their exit at the next step.
    void SetLayersCollide(int a, int b, bool collide);
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;

    // --- queries (world units; mask bit n = layer n) ---
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask);
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius, std::uint32_t mask, bool all);
    std::vector<Collider2D*> OverlapPoint(Vector2 point, std::uint32_t mask, bool all);
    bool IsTouching(const Collider2D& a, const Collider2D& b) const;

    // --- used by the components ---
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c, bool quiet);
    void RebuildCollider(Collider2D& c);
    void TriggerChanged(Collider2D& c);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb, bool quiet);
    void BodyTypeChanged(Rigidbody2D& rb);
    void BodySimulatedChanged(Rigidbody2D& rb);
    void ApplyMass(Rigidbody2D& rb);
    void MoveTargetSet();

    // Time spent in Box2D's own step (steady clock, nanoseconds), for benchmarks that
    // compare the frame to the physics it holds. Off (and free) unless switched on.
    static void SetStepTiming(bool on);
    static std::int64_t Box2DStepNanoseconds();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::physics
