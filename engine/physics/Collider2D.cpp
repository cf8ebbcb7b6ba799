/*
 * Connects a collider component to the physics world, which holds the real Box2D fixtures.
 * Enabling registers it and disabling removes it; setters store the new value and tell the world
 * only if there is one. Queries that need the fixtures or the body flush pending work first, so
 * they see changes made since the last step.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

Collider2D::~Collider2D() {
    // Only reached with shapes when the whole World is torn down without hooks.
    if (world_ && registered_) world_->RemoveCollider(*this, true);
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider2D::set_isTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (world_) world_->TriggerChanged(*this);
}

void Collider2D::set_offset(Vector2 o) {
    if (offset_ == o) return;
    offset_ = o;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (world_ && pending_) world_->Flush();
    return attached_;
}

// Does not flush, unlike the other queries: contacts come from a physics step, so a collider not
// yet registered touches nothing.
bool Collider2D::IsTouching(const Collider2D& other) const {
    return world_ && registered_ && world_->IsTouching(*this, other);
}

bool Collider2D::OverlapPoint(Vector2 p) const {
    if (world_ && pending_) world_->Flush();
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
    return false;
}

Bounds Collider2D::bounds() const {
    if (world_ && pending_) world_->Flush();
    Vector3 at = transform().position();
    if (fixtures_.empty()) return Bounds{at, {}};
    b2AABB box;
    bool first = true;
    for (b2Fixture* f : fixtures_) {
        b2AABB piece;
        f->GetShape()->ComputeAABB(&piece, f->GetBody()->GetTransform(), 0);
        // Only polygons are trimmed, since a circle's m_radius is its real radius.
        if (f->GetType() == b2Shape::e_polygon) {
            // Box2D's polygon skin is not part of the shape as the game sees it.
            float r = f->GetShape()->m_radius;
            piece.lowerBound += b2Vec2(r, r);
            piece.upperBound -= b2Vec2(r, r);
        }
        // A default b2AABB holds no usable values, so the first piece is assigned, not combined.
        if (first) box = piece;
        else box.Combine(piece);
        first = false;
    }
    b2Vec2 c = box.GetCenter(), e = box.GetExtents();
    // GetExtents gives half sizes: a box from x = 1 to x = 4 has centre 2.5 and extent 1.5, so
    // size 3.
    return Bounds{{c.x, c.y, at.z}, {2 * e.x, 2 * e.y, 0}};
}

} // namespace engine::physics
