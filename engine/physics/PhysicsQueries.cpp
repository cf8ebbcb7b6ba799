// Ray, point and shape probes over the Box2D broad phase.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

using detail::ColliderOf;
using detail::FromB2;
using detail::ToB2;

// Shared filter of the point, overlap and ray probes. The object's layer bit must be set in the
// mask: layer 3 with mask 8 passes, as 8 >> 3 is 1. The range test comes first because shifting a
// 32-bit value by 32 or more is undefined.
bool PhysicsWorld::Impl::Accepts(const b2Fixture* f, std::uint32_t mask) const {
    Collider2D* c = ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !owner.queriesHitTriggers) return false;
    int layer = c->gameObject().layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

namespace {

template <class Fn>
struct AabbQuery final : b2QueryCallback {
    Fn fn;
    explicit AabbQuery(Fn f) : fn(std::move(f)) {}
    bool ReportFixture(b2Fixture* f) override { return fn(f); }
};

// A collider can own several fixtures, so it is kept once, in the order found.
void Remember(std::vector<Collider2D*>& out, Collider2D* c) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}

} // namespace

// When `excluded` is given, it receives the colliders under p before the filter runs, so those the
// mask refuses are listed too, and the search goes on to the end whatever `all` says.
std::vector<Collider2D*> PhysicsWorld::Impl::PointQuery(Vector2 p, std::uint32_t mask, bool all,
                                                       std::vector<Collider2D*>* excluded) {
    std::vector<Collider2D*> out;
    b2Vec2 point = ToB2(p);
    b2AABB box;
    box.lowerBound = point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = point + b2Vec2(1e-4f, 1e-4f);
    AabbQuery q([&](b2Fixture* f) {
        // The broad phase matches bounding boxes only, so the exact shape is tested here.
        if (!f->TestPoint(point)) return true;
        if (excluded) Remember(*excluded, ColliderOf(f));
        if (!Accepts(f, mask)) return true;
        Remember(out, ColliderOf(f));
        return all || excluded != nullptr;
    });
    world.QueryAABB(&q, box);
    return out;
}

std::vector<Collider2D*> PhysicsWorld::Impl::Overlap(const b2Shape& shape, std::uint32_t mask, bool all) {
    std::vector<Collider2D*> out;
    // The probe shape must already be in world coordinates, hence the identity transform.
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, identity, 0);
    AabbQuery q([&](b2Fixture* f) {
        if (!Accepts(f, mask)) return true;
        if (!b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) return true;
        Remember(out, ColliderOf(f));
        return all;
    });
    world.QueryAABB(&q, box);
    return out;
}

RaycastHit2D PhysicsWorld::Impl::Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask) {
    RaycastHit2D hit;
    auto fill = [&](Collider2D* c) {
        hit.collider = c;
        hit.rigidbody = c->attachedRigidbody();
        hit.transform = &c->transform();
    };
    // Non-finite input, or a ray that float precision shrinks to nothing at a far origin,
    // would trip the physics engine's checks.
    const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(direction.x) &&
                        std::isfinite(direction.y) && !std::isnan(distance);
    if (!finite) return hit;
    // Without a usable direction or length the ray becomes a point probe that fills in only the
    // collider's data and the point.
    if (direction.sqrMagnitude() < 1e-12f || !(distance > 0)) {
        auto under = PointQuery(origin, mask, false, nullptr);
        if (!under.empty()) {
            fill(under.front());
            hit.point = origin;
        }
        return hit;
    }
    Vector2 dir = direction.normalized();
    // An infinite distance passes the checks above; the cap keeps the end point finite.
    float length = std::min(distance, 1e6f);
    // Colliders around the origin: hit at distance 0, or left out entirely.
    std::vector<Collider2D*> inside;
    auto starting = PointQuery(origin, mask, true, &inside);
    if (owner.queriesStartInColliders && !starting.empty()) {
        fill(starting.front());
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    struct Cast final : b2RayCastCallback {
        Impl* self;
        std::uint32_t mask;
        const std::vector<Collider2D*>* inside;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            // Returning -1 makes Box2D ignore the fixture and go on with the ray unclipped.
            if (!self->Accepts(f, mask)) return -1;
            // Compares colliders, not fixtures, so another piece of a collider around the origin
            // is skipped as well.
            if (std::find(inside->begin(), inside->end(), ColliderOf(f)) != inside->end()) return -1;
            if (!best || frac < fraction) {
                best = f;
                point = p;
                normal = n;
                fraction = frac;
            }
            // Clips the ray at this hit. Box2D reports fixtures in no fixed order, so nearer ones
            // may still follow.
            return frac;
        }
    } cast;
    cast.self = this;
    cast.mask = mask;
    cast.inside = &inside;
    b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * length);
    // At x = 1e9 neighbouring floats are 64 apart, so a ray of length 1 ends where it began.
    if (!(b2DistanceSquared(p1, p2) > 0.f) || !p2.IsValid()) return hit;
    world.RayCast(&cast, p1, p2);
    if (!cast.best) return hit;
    fill(ColliderOf(cast.best));
    hit.point = FromB2(cast.point);
    hit.normal = FromB2(cast.normal);
    hit.fraction = cast.fraction;
    // The fraction is of the capped length: 0.2 of 50 gives 10.
    hit.distance = cast.fraction * length;
    return hit;
}

} // namespace engine::physics
