// Bodies and fixtures: building them from the components, keeping them in step with the
// transforms, and the Box2D step itself.
#include <chrono>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PolygonSplit.h"

namespace engine::physics {

using detail::FromB2;
using detail::ToB2;

// Gravity, the layer matrix and the query switches are copied from the settings once; the world
// then works on its own copies.
PhysicsWorld::Impl::Impl(PhysicsWorld& o)
    : owner(o), home(World::Current()), world(ToB2(ProjectSettings::Get().gravity)) {
    const ProjectSettings& s = ProjectSettings::Get();
    collides = s.collides;
    owner.queriesHitTriggers = s.queriesHitTriggers;
    owner.queriesStartInColliders = s.queriesStartInColliders;
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

PhysicsWorld::Impl::~Impl() {
    // Components outliving the physics (should not happen) forget their Box2D parts.
    for (Collider2D* c : colliders) {
        // Pointers are only cleared, not destroyed: the b2World member frees its bodies and
        // fixtures itself when it goes.
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->attached_ = nullptr;
        c->registered_ = false;
        c->world_ = nullptr;
        c->listIndex_ = -1;
    }
    for (Rigidbody2D* rb : bodies) {
        rb->body_ = nullptr;
        rb->world_ = nullptr;
        rb->listIndex_ = -1;
    }
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
}

// The flag keeps a collider in the queue at most once. Flush clears it before rebuilding, so a
// later change can queue the collider again.
void PhysicsWorld::Impl::MarkPending(Collider2D& c) {
    if (c.pending_) return;
    c.pending_ = true;
    pendingColliders.push_back(&c);
}

// Builds what was queued, bodies before shapes: FindBody only sees components whose Box2D body
// exists, so a shape built first would end up on a static body of its own.
void PhysicsWorld::Impl::Flush() {
    if (pendingBodies.empty() && pendingColliders.empty()) return;
    std::vector<Rigidbody2D*> newBodies;
    newBodies.swap(pendingBodies);
    for (Rigidbody2D* rb : newBodies) {
        rb->pending_ = false;
        // An entry may have gone stale while queued: unregistered, already built or no longer
        // live.
        if (rb->listIndex_ < 0 || rb->body_ || !rb->IsLive()) continue;
        BuildBody(*rb);
        // Shapes built as static before the body existed move onto it.
        for (Collider2D* c : rb->GetComponentsInChildren<Collider2D>())
            if (c->registered_ && c->attached_ != rb && FindBody(*c) == rb) MarkPending(*c);
    }
    std::vector<Collider2D*> shapes;
    shapes.swap(pendingColliders);
    // Destroying a touching fixture makes Box2D report an end of contact. While quiet is set, Lose
    // parks such pairs in limbo, and ResolveLimbo ends only those not touching after the next
    // step, so a rebuild alone sends no exit and enter.
    quiet = true;
    for (Collider2D* c : shapes) {
        c->pending_ = false;
        if (!c->registered_) continue;
        DestroyFixtures(*c);
        BuildFixtures(*c);
    }
    quiet = false;
}

void PhysicsWorld::Impl::BuildBody(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    Vector3 p = t.position();
    float angle = t.eulerAngles().z;
    b2BodyDef def;
    def.type = detail::TypeOf(rb.type_);
    def.position = b2Vec2(p.x, p.y);
    def.angle = angle * Mathf::Deg2Rad;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.awake = rb.awake_;
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world.CreateBody(&def);
    ++bodiesVersion;
    rb.lastPosition_ = {p.x, p.y};
    rb.lastAngle_ = angle;
    // The transform may still be set before the next step. Leaving the pose unknown makes
    // SyncBeforeStep compare it once, and posesUnknown keeps that pass from skipping the bodies
    // altogether.
    rb.poseKnown_ = false;
    posesUnknown = true;
    owner.ApplyMass(rb);
}

// Walks from the collider's own object to the root and returns the first component that has a
// Box2D body; one still waiting to be built is passed over. Null means the collider needs a static
// body of its own.
Rigidbody2D* PhysicsWorld::Impl::FindBody(const Collider2D& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = ComponentCast<Rigidbody2D>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

namespace {

// Where a child collider's object sits in its body's frame (units, degrees).
void RelativePose(const Collider2D& c, const Rigidbody2D& rb, Vector2& origin, float& angle) {
    // Takes the world offset and turns it back by the body's angle. With the body at (10, 0)
    // turned 90 degrees and the child at (10, 2), the offset (0, 2) becomes (2, 0). The body's
    // scale is not divided out, so lengths stay in world units.
    const Transform& t = c.transform();
    Vector3 d = t.position() - rb.transform().position();
    float rbAngle = rb.transform().eulerAngles().z;
    float ca = std::cos(-rbAngle * Mathf::Deg2Rad), sa = std::sin(-rbAngle * Mathf::Deg2Rad);
    origin = {d.x * ca - d.y * sa, d.x * sa + d.y * ca};
    angle = t.eulerAngles().z - rbAngle;
}

// Maps shape points from the collider's object frame into the body frame.
struct Frame {
    Vector2 scale{1, 1};
    float cosA = 1, sinA = 0;
    Vector2 origin;
    // Scales, then turns, then shifts; the order matters. With scale (2, 1), a turn of 90 degrees
    // and origin (1, 0), the point (1, 0) goes to (2, 0), then (0, 2), then (1, 2).
    b2Vec2 operator()(Vector2 p) const {
        float x = p.x * scale.x, y = p.y * scale.y;
        return b2Vec2(origin.x + x * cosA - y * sinA, origin.y + x * sinA + y * cosA);
    }
};

} // namespace

// Attaches the collider's shapes to the nearest body, or to a new static one. It expects the old
// fixtures to be gone, since it appends to fixtures_ and overwrites ownBody_; Flush calls
// DestroyFixtures first.
void PhysicsWorld::Impl::BuildFixtures(Collider2D& c) {
    Transform& t = c.transform();
    Vector3 scale = t.lossyScale();
    c.builtScale_ = scale;
    PoseWatch* watch = WatchOf(c);
    if (watch) watch->syncedAt = 0;
    Frame frame;
    frame.scale = {scale.x, scale.y};
    b2Body* body = nullptr;
    Rigidbody2D* rb = FindBody(c);
    if (rb) {
        body = rb->body_;
        if (&rb->gameObject() != &c.gameObject()) {
            // A child's shape sits where the child is, relative to the body's frame.
            float rel = 0;
            RelativePose(c, *rb, frame.origin, rel);
            // For a child shape the last pose is relative to the body; for a collider with its own
            // static body it is the world pose. SyncBeforeStep compares each in the same terms.
            c.lastPosition_ = frame.origin;
            c.lastAngle_ = rel;
            frame.cosA = std::cos(rel * Mathf::Deg2Rad);
            frame.sinA = std::sin(rel * Mathf::Deg2Rad);
        }
    } else {
        Vector3 p = t.position();
        float angle = t.eulerAngles().z;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = b2Vec2(p.x, p.y);
        def.angle = angle * Mathf::Deg2Rad;
        c.ownBody_ = world.CreateBody(&def);
        c.lastPosition_ = {p.x, p.y};
        c.lastAngle_ = angle;
        body = c.ownBody_;
    }
    c.attached_ = rb;
    ++bodiesVersion;
    if (watch) watch->onOwnBody = rb && &rb->gameObject() == &c.gameObject();
    // Minus one means the count of colliders to look at after a write-back is stale, as onOwnBody
    // may just have changed.
    writtenLooks = -1;
    // New shapes meet what lies around them: to the pass they are shapes that moved.
    manualDirty = true;
    manualMoved.push_back(body);

    b2FixtureDef fd;
    fd.density = 1;
    fd.friction = c.friction;
    fd.restitution = 0;
    fd.isSensor = c.isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Box2D clones the shape it is given, so the shapes below can live on the stack and share one
    // definition.
    auto add = [&](const b2Shape& s) {
        fd.shape = &s;
        c.fixtures_.push_back(body->CreateFixture(&fd));
    };

    std::vector<Collider2D::Shape> shapes;
    c.BuildShapes(shapes);
    for (const Collider2D::Shape& s : shapes) {
        switch (s.kind) {
        case Collider2D::Shape::Kind::Circle: {
            b2CircleShape circle;
            circle.m_p = frame(s.center);
            // The absolute values keep a mirrored object's radius positive: radius 0.5 with scale
            // (2, -3) gives 1.5. A radius of zero makes no fixture.
            circle.m_radius = s.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            if (circle.m_radius > 0) add(circle);
            break;
        }
        case Collider2D::Shape::Kind::Polyline: {
            // Written as i + 1 < size so that an empty list doesn't wrap around; three points give
            // two edges, and the ends are not joined.
            for (size_t i = 0; i + 1 < s.points.size(); ++i) {
                b2Vec2 a = frame(s.points[i]), b = frame(s.points[i + 1]);
                // Repeated or nearly equal points would give an edge without a usable direction.
                // The length is tested after scaling, so a shrunken object can lose segments too.
                if ((a - b).LengthSquared() < b2_linearSlop * b2_linearSlop) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(a, b);
                add(edge);
            }
            break;
        }
        case Collider2D::Shape::Kind::Polygon: {
            std::vector<b2Vec2> pts;
            for (Vector2 p : s.points) pts.push_back(frame(p));
            // The area is taken after scaling, so an object flattened to zero on one axis lands
            // here. The sign is dropped because a mirrored scale reverses the winding.
            if (pts.size() < 3 || std::fabs(SignedArea(pts)) < 1e-5f) {
                Log::Warning("Physics: a polygon collider on '" + c.name() + "' has no area; it is left out");
                break;
            }
            // Box2D polygons must be convex, so one outline may become several fixtures. All carry
            // the same collider in their user data, which lets the contact code count them as one
            // pair. Slivers are skipped because Box2D cannot build a polygon from them.
            for (const auto& piece : SplitConvex(pts)) {
                if (piece.size() < 3 || std::fabs(SignedArea(piece)) < 1e-6f) continue;
                b2PolygonShape poly;
                poly.Set(piece.data(), static_cast<int32>(piece.size()));
                add(poly);
            }
            break;
        }
        }
    }
    // Adding a fixture with density makes Box2D recompute the body's mass, so the component's mass
    // is applied after the last one.
    if (rb) owner.ApplyMass(*rb);
}

void PhysicsWorld::Impl::DestroyFixtures(Collider2D& c) {
    // Contact points not yet read are worked out from live b2Contact objects, which go away with
    // the fixtures, so they must be filled in first.
    SettleContacts();
    if (c.ownBody_) {
        // ManualPass reads the raw body pointers in manualMoved, so this one has to leave the list
        // before the body is freed. DestroyBody then takes the fixtures with it.
        ForgetMoved(c.ownBody_);
        world.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    } else {
        for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    }
    c.fixtures_.clear();
    // Shapes gone end their pairs; none begins.
    manualDirty = true;
    if (Rigidbody2D* rb = c.attached_) owner.ApplyMass(*rb);
    c.attached_ = nullptr;
    ++bodiesVersion;
    if (PoseWatch* watch = WatchOf(c)) watch->onOwnBody = false;
    writtenLooks = -1;
}

// colliders and colliderPoses run in parallel, indexed by listIndex_. The slot is checked to hold
// this very collider; an unregistered one gets null, which callers must handle.
PhysicsWorld::Impl::PoseWatch* PhysicsWorld::Impl::WatchOf(const Collider2D& c) {
    const int i = c.listIndex_;
    if (i < 0 || static_cast<size_t>(i) >= colliderPoses.size() || colliders[static_cast<size_t>(i)] != &c) return nullptr;
    return &colliderPoses[static_cast<size_t>(i)];
}

namespace {
// World pose of a transform; a root's is its local pose (the common case, kept cheap).
Vector3 PositionOf(const Transform& t) { return t.parent() ? t.position() : t.localPosition(); }
float AngleOf(const Transform& t) { return t.parent() ? t.eulerAngles().z : t.localEulerAngles().z; }
Vector3 ScaleOf(const Transform& t) { return t.parent() ? t.lossyScale() : t.localScale(); }
} // namespace

namespace {
// Whether a Rigidbody2D other than `self` sits on the transform or above it.
bool BodyOnChain(const Transform* t, const Rigidbody2D* self) {
    for (; t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (const auto* rb = ComponentCast<Rigidbody2D>(comp.get()); rb && rb != self) return true;
    return false;
}
// A NaN differs from itself, so a pose containing one never counts as known and its body is looked
// at again on each sync.
bool Known(Vector2 p, float angle) { return p.x == p.x && p.y == p.y && angle == angle; }  // no NaN
} // namespace

// Caches what depends on the hierarchy. For colliders no body is left out of the search, so one on
// the same object counts; for bodies the component itself is left out, so only another body makes
// it nested.
void PhysicsWorld::Impl::LearnPlaces() {
    for (size_t i = 0; i < colliders.size(); ++i)
        colliderPoses[i].mayMove = BodyOnChain(colliderPoses[i].transform, nullptr);
    nestedBodies = 0;
    for (Rigidbody2D* rb : bodies) {
        rb->nested_ = BodyOnChain(&rb->transform(), rb);
        nestedBodies += rb->nested_;
    }
    writtenLooks = -1;
    placesVersion = home.hierarchyVersion();
    placesKnown = true;
}

// Carries transform changes into Box2D before the step. Bodies go first, then colliders; those
// that need new fixtures are only queued, and the Flush at the end rebuilds them.
void PhysicsWorld::Impl::SyncBeforeStep() {
    // Nothing but the last write-back set a transform since the last pass: only what it moved
    // can differ, and of that only bodies under other bodies and shapes not riding their own
    // object's body need a look (the write-back keeps its bodies' poses).
    const bool onlyWritten = writtenEpoch != 0 && Transform::Epoch() == writtenEpoch;
    if (onlyWritten && (!placesKnown || placesVersion != home.hierarchyVersion())) LearnPlaces();
    if (onlyWritten && writtenLooks < 0) {
        writtenLooks = 0;
        for (const PoseWatch& w : colliderPoses) writtenLooks += w.mayMove && !w.onOwnBody;
    }
    // A transform moved by code since the physics last wrote it teleports its body. After
    // nothing but a write-back, with every pose known, no body nested and no MovePosition,
    // there is nothing to do.
    const bool bodiesAsWritten = onlyWritten && !posesUnknown && nestedBodies == 0 && !moveTargets;
    moveTargets = false;
    auto sync = [&](Rigidbody2D* rb) {
        if (rb->moveTargetSet_) {
            rb->moveTargetSet_ = false;
            // A MovePosition target wins over the transform and keeps the angle. lastPosition_
            // stays as it was, so WriteBack sees the difference and moves the transform along.
            rb->body_->SetTransform(ToB2(rb->moveTarget_), rb->body_->GetAngle());
            rb->body_->SetAwake(true);
            if (rb->type_ != RigidbodyType2D::Dynamic) manualDirty = true;
            return;
        }
        if (onlyWritten && rb->poseKnown_ && !rb->nested_) return;
        Transform& t = rb->transform();
        Vector3 p = PositionOf(t);
        float angle = AngleOf(t);
        // Exact comparison works because WriteBack stores the values it reads back from the
        // transform; a difference means that something else moved it.
        if (p.x == rb->lastPosition_.x && p.y == rb->lastPosition_.y && angle == rb->lastAngle_) {
            rb->poseKnown_ = true;
            return;
        }
        rb->body_->SetTransform(b2Vec2(p.x, p.y), angle * Mathf::Deg2Rad);
        rb->body_->SetAwake(true);
        if (rb->type_ != RigidbodyType2D::Dynamic) manualDirty = true;
        rb->lastPosition_ = {p.x, p.y};
        rb->lastAngle_ = angle;
        rb->poseKnown_ = Known(rb->lastPosition_, angle);
    };
    if (!bodiesAsWritten) {
        bool unknown = false;
        for (Rigidbody2D* rb : bodies) {
            if (!rb->body_) continue;  // built later, its pose not known then
            sync(rb);
            unknown |= !rb->poseKnown_;
        }
        posesUnknown = unknown;
    }
    const std::uint64_t epoch = Transform::Epoch();
    // With no collider needing a look after a write-back, n is 0 and the loop is skipped.
    for (size_t i = 0, n = onlyWritten && writtenLooks == 0 ? 0 : colliders.size(); i < n; ++i) {
        PoseWatch& watch = colliderPoses[i];
        if (onlyWritten && (!watch.mayMove || watch.onOwnBody)) continue;
        // Nothing on its chain was set since the last look: the pose is as it was then.
        if (!watch.transform->ChangedSince(watch.syncedAt)) continue;
        Collider2D* c = colliders[i];
        // Already queued: the Flush below rebuilds it from its current pose and scale.
        if (c->pending_) continue;
        watch.syncedAt = epoch;
        Transform& t = c->gameObject().transform();
        Vector3 s = ScaleOf(t);
        // Scale is baked into the fixture's points, so a change needs a rebuild, while a static
        // body can simply be moved. The z scale plays no part.
        if (s.x != c->builtScale_.x || s.y != c->builtScale_.y) {
            MarkPending(*c);
            continue;
        }
        if (Rigidbody2D* rb = c->attached_; rb && &rb->gameObject() != &c->gameObject()) {
            // A child moved within its body's object is rebuilt where it now is.
            Vector2 origin;
            float angle = 0;
            RelativePose(*c, *rb, origin, angle);
            Vector3 at = PositionOf(rb->transform());
            // At (1000, 500) the slack is 0.0001 + 0.0015 = 0.0016 units; without it, rounding in
            // the relative pose would rebuild the shape again and again.
            float slack = 1e-4f + 1e-6f * (std::fabs(at.x) + std::fabs(at.y));  // float noise far out
            if (Vector2::Distance(origin, c->lastPosition_) > slack || std::fabs(angle - c->lastAngle_) > 1e-3f)
                MarkPending(*c);
            continue;
        }
        // A shape on its own object's body moves with that body, so nothing is left to do.
        if (!c->ownBody_) continue;
        Vector3 p = PositionOf(t);
        float angle = AngleOf(t);
        if (p.x == c->lastPosition_.x && p.y == c->lastPosition_.y && angle == c->lastAngle_) continue;
        c->ownBody_->SetTransform(b2Vec2(p.x, p.y), angle * Mathf::Deg2Rad);
        manualDirty = true;
        // MovedSinceLastPass finds moved bodies by walking the Rigidbody2D list, which this static
        // body is not in, so it is listed by hand.
        manualMoved.push_back(c->ownBody_);
        c->lastPosition_ = {p.x, p.y};
        c->lastAngle_ = angle;
    }
    // WriteBack compares against this epoch to learn whether any transform was set during the
    // step.
    syncedEpoch = Transform::Epoch();
    Flush();  // shapes whose scale changed
}

// Copies the poses of awake, enabled, non-static bodies to their transforms. Only x, y and the z
// angle come from Box2D; depth and the other two angles are kept.
void PhysicsWorld::Impl::WriteBack() {
    const bool clean = syncedEpoch != 0 && Transform::Epoch() == syncedEpoch;
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) continue;
        if (body->GetType() == b2_kinematicBody) manualDirty = true;  // the next pass sees it moved
        Transform& t = rb->transform();
        b2Vec2 bp = body->GetPosition();
        Vector3 cur = PositionOf(t);
        if (bp.x != rb->lastPosition_.x || bp.y != rb->lastPosition_.y) t.SetPosition({bp.x, bp.y, cur.z});
        float angle = body->GetAngle() * Mathf::Rad2Deg;
        // A body with frozen rotation never writes its angle, so the transform keeps its own.
        if (!rb->freezeRotation_ && angle != rb->lastAngle_) {
            Vector3 e = t.parent() ? t.eulerAngles() : t.localEulerAngles();
            t.SetEulerAngles({e.x, e.y, angle});
        }
        // Read back instead of taken from Box2D, since a transform may not return exactly the
        // number it was given, and the next sync would take the difference for a move by code.
        Vector3 np = PositionOf(t);
        rb->lastPosition_ = {np.x, np.y};
        rb->lastAngle_ = AngleOf(t);
        rb->poseKnown_ = Known(rb->lastPosition_, rb->lastAngle_);
        posesUnknown |= !rb->poseKnown_;
    }
    // Zero turns off the shortcuts of the next sync, because a transform set between sync and
    // write-back could otherwise be missed.
    writtenEpoch = clean ? Transform::Epoch() : 0;
}

namespace {
bool g_stepTiming = false;
std::int64_t g_box2dNanoseconds = 0;
} // namespace

void PhysicsWorld::SetStepTiming(bool on) {
    g_stepTiming = on;
    // Switching either way clears the sum, so it must be read before timing is turned off.
    g_box2dNanoseconds = 0;
}
std::int64_t PhysicsWorld::Box2DStepNanoseconds() { return g_box2dNanoseconds; }

// Runs one step in a fixed order: build and sync, simulate, settle the pairs, write poses back,
// then call back. Callbacks come last so that they see the new transforms, and any transform they
// set moves the epoch on, which the next sync notices.
void PhysicsWorld::Impl::Step(float dt) {
    SettleContacts();  // a step started from a callback
    Flush();
    SyncBeforeStep();
    ++stepCount;
    // While this is set, Lose ends a pair at once and queues its exit for Dispatch. It covers only
    // the Box2D step, when contacts end by movement.
    stepping = true;
    if (g_stepTiming) {
        const auto start = std::chrono::steady_clock::now();
        // Box2D's solver runs 8 velocity and 3 position iterations; the timed and untimed calls
        // must match, or timing would change the simulation.
        world.Step(dt, 8, 3);
        g_box2dNanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
    } else {
        world.Step(dt, 8, 3);
    }
    stepping = false;
    // Must precede ResolveLimbo: a rebuilt trigger pair found again here is marked manual, which
    // saves it from being ended there.
    ManualPass();
    ResolveLimbo();
    WriteBack();
    Dispatch();
}

} // namespace engine::physics
