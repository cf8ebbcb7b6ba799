/*
 * Carries the public physics calls over to Impl, which holds the Box2D world, the collider and
 * body lists and the contact records. Adding or rebuilding a component only queues it; Flush
 * builds what is queued, and the ray and overlap queries call it first so that they see new
 * shapes. Calls that change layers, triggers or a built body run SettleContacts before touching
 * Box2D, so that points not yet read are worked out while their contacts still exist. Removal can
 * be quiet, which skips ending the pairs and delivering exits.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

using detail::FromB2;
using detail::ToB2;

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Get() { return World::Current().GetSubsystem<PhysicsWorld>(); }

Vector2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 g) { impl_->world.SetGravity(ToB2(g)); }

bool PhysicsWorld::LayersCollide(int a, int b) const { return impl_->LayersCollide(a, b); }

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("Physics: layer out of range in a collision switch (" + std::to_string(a) + ", " +
                     std::to_string(b) + ")");
        return;
    }
    // An unchanged switch returns early, sparing the refiltering of every collider on both layers.
    if (impl_->LayersCollide(a, b) == collide) return;
    auto& m = impl_->collides;
    // The matrix is kept symmetric: switching off layers 3 and 5 clears bit 5 of m[3] and bit 3 of
    // m[5].
    if (collide) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    impl_->SettleContacts();
    // Box2D re-tests flagged contacts at its next step; so does our own overlap pass.
    impl_->manualDirty = impl_->manualFull = true;
    for (Collider2D* c : impl_->colliders) {
        int layer = c->gameObject().layer();
        if (layer != a && layer != b) continue;
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

void PhysicsWorld::PhysicsStep(float fixedDt) { impl_->Step(fixedDt); }

void PhysicsWorld::Flush() { impl_->Flush(); }

// Looks the pair up in the live records instead of asking Box2D, and unlike the queries below does
// not Flush first.
bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return impl_->live.count(detail::KeyOf(a, b)) > 0;
}

// ---------------------------------------------------------------- components

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.registered_) return;
    c.world_ = this;
    c.registered_ = true;
    impl_->Insert(impl_->colliders, &c);
    // Pushed together with the collider, since both lists share one index.
    impl_->colliderPoses.push_back({&c.gameObject().transform(), 0});
    impl_->writtenLooks = -1;
    impl_->MarkPending(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool quiet) {
    if (!c.registered_) return;
    c.registered_ = false;
    // Repeats on the poses the swap with the last element that Erase does on the colliders: with
    // four entries, removing index 1 moves entry 3 there. It must run before Erase, which resets
    // listIndex_ to -1.
    if (const int i = c.listIndex_; i >= 0 && i < static_cast<int>(impl_->colliders.size()) &&
                                    impl_->colliders[static_cast<size_t>(i)] == &c) {
        auto& poses = impl_->colliderPoses;
        poses[static_cast<size_t>(i)] = poses.back();
        poses.pop_back();
        impl_->writtenLooks = -1;
    }
    impl_->Erase(impl_->colliders, &c);
    // Taken out of the queue so that a later Flush does not meet a removed collider.
    if (c.pending_) {
        auto& p = impl_->pendingColliders;
        p.erase(std::remove(p.begin(), p.end(), &c), p.end());
        c.pending_ = false;
    }
    if (quiet) {
        impl_->quiet = true;
        impl_->DestroyFixtures(c);
        impl_->quiet = false;
        return;
    }
    impl_->EndAllPairs(c);
    impl_->DestroyFixtures(c);
    impl_->FlushImmediate();  // c may be gone after this
}

void PhysicsWorld::RebuildCollider(Collider2D& c) {
    if (c.registered_) impl_->MarkPending(c);
}

void PhysicsWorld::TriggerChanged(Collider2D& c) {
    impl_->SettleContacts();
    for (b2Fixture* f : c.fixtures_) f->SetSensor(c.isTrigger_);
    impl_->manualDirty = impl_->manualFull = true;
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    // A body already in the list is left alone; the pending flag below likewise keeps it from
    // being queued twice.
    if (rb.world_ == this && rb.listIndex_ >= 0) return;
    rb.world_ = this;
    impl_->Insert(impl_->bodies, &rb);
    if (!rb.pending_) {
        rb.pending_ = true;
        impl_->pendingBodies.push_back(&rb);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool quiet) {
    if (rb.listIndex_ < 0) return;
    impl_->Erase(impl_->bodies, &rb);
    if (rb.pending_) {
        auto& p = impl_->pendingBodies;
        p.erase(std::remove(p.begin(), p.end(), &rb), p.end());
        rb.pending_ = false;
    }
    // A body still waiting to be built has no Box2D side to take down.
    if (!rb.body_) return;
    impl_->SettleContacts();
    // Its colliders end their contacts; those that stay enabled come back as static shapes.
    std::vector<Collider2D*> attached;
    // Gathered into a separate list first, so that the work below does not run while walking the
    // registered colliders.
    for (Collider2D* c : impl_->colliders)
        if (c->attached_ == &rb) attached.push_back(c);
    impl_->quiet = quiet;
    for (Collider2D* c : attached) {
        if (!quiet) impl_->EndAllPairs(*c);
        impl_->DestroyFixtures(*c);
        if (!quiet && c->IsLive() && c->gameObject().activeInHierarchy()) impl_->MarkPending(*c);
    }
    // Saved before the Box2D body goes, so the component keeps its last velocity.
    rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
    // Must precede DestroyBody, or the manual pass would keep a dangling pointer in its list of
    // moved bodies.
    impl_->ForgetMoved(rb.body_);
    impl_->world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    ++impl_->bodiesVersion;
    impl_->quiet = false;
    if (!quiet) impl_->FlushImmediate();
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D& rb) {
    if (!rb.body_) return;
    impl_->SettleContacts();
    impl_->quiet = true;  // contacts that go on touching carry on without exit and enter
    // Box2D drops the body's contacts on a type change, which is why quiet is set around this
    // call.
    rb.body_->SetType(detail::TypeOf(rb.type_));
    impl_->quiet = false;
    impl_->manualDirty = impl_->manualFull = true;
    // SetType recomputes mass from the shapes, so the component's own mass has to be put back.
    ApplyMass(rb);
}

void PhysicsWorld::BodySimulatedChanged(Rigidbody2D& rb) {
    if (!rb.body_) return;
    impl_->SettleContacts();
    rb.body_->SetEnabled(rb.simulated_);
    impl_->manualDirty = impl_->manualFull = true;
    impl_->FlushImmediate();
}

void PhysicsWorld::MoveTargetSet() { impl_->moveTargets = true; }

// Gives a dynamic body the component's mass and scales the inertia of its shapes to match: shapes
// of mass 2 and inertia 0.5 with mass_ 6 get inertia 1.5. A mass_ of zero or less counts as 1.
void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || rb.type_ != RigidbodyType2D::Dynamic) return;
    // Starts again from the shapes' densities, so the ratio does not rest on an earlier override.
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    const float m = rb.mass_ > 0 ? rb.mass_ : 1.f;
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        // Without mass from shapes there is nothing to scale, so the centre is the body's origin
        // and the inertia a tenth of the mass, keeping it able to rotate.
        md.center.SetZero();
        md.I = m * 0.1f;
    }
    md.mass = m;
    body->SetMassData(&md);
}

// ---------------------------------------------------------------- queries

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask) {
    impl_->Flush();
    return impl_->Raycast(origin, direction, distance, mask);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vector2 center, float radius, std::uint32_t mask, bool all) {
    impl_->Flush();
    b2CircleShape circle;
    // Overlap applies no transform to the probe, so the world position goes into the circle's own
    // centre.
    circle.m_p = ToB2(center);
    // A negative radius becomes 0.
    circle.m_radius = std::max(radius, 0.f);
    return impl_->Overlap(circle, mask, all);
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vector2 point, std::uint32_t mask, bool all) {
    impl_->Flush();
    return impl_->PointQuery(point, mask, all, nullptr);
}

} // namespace engine::physics
