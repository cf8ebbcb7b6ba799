// Contact bookkeeping: Box2D's begin/end reports are buffered while its world is locked and
// turned into enter/stay/exit callbacks after the step. A pair is one record per two
// colliders however many fixture pairs touch; a record ends once, and nothing is sent for
// it after its exit.
#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

using detail::ColliderOf;
using detail::FromB2;
using detail::KeyOf;

namespace detail {
PairKey KeyOf(const Collider2D& x, const Collider2D& y) {
    auto a = x.GetInstanceID(), b = y.GetInstanceID();
    return a < b ? PairKey{a, b} : PairKey{b, a};
}
} // namespace detail

bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    return LayersCollide(a->gameObject().layer(), b->gameObject().layer());
}

PhysicsWorld::Impl::Record& PhysicsWorld::Impl::Begin(Collider2D& a, Collider2D& b) {
    detail::PairKey key = KeyOf(a, b);
    if (auto it = live.find(key); it != live.end()) return records[it->second];
    std::uint64_t serial = nextSerial++;
    Record& r = records[serial];
    r.a = Ref<Collider2D>(&a);
    r.b = Ref<Collider2D>(&b);
    r.key = key;
    r.serial = serial;
    r.sideA.object = &a.gameObject();
    r.sideA.transform = &a.transform();
    r.sideB.object = &b.gameObject();
    r.sideB.transform = &b.transform();
    r.trigger = a.isTrigger_ || b.isTrigger_;
    r.enterStep = stepCount;
    live.emplace(key, serial);
    ++a.liveContacts_;
    ++b.liveContacts_;
    events.push_back({Kind::Enter, serial});
    return r;
}

void PhysicsWorld::Impl::EraseLive(Record& r) {
    live.erase(r.key);
    if (Collider2D* a = r.a.get()) --a->liveContacts_;
    if (Collider2D* b = r.b.get()) --b->liveContacts_;
}

void PhysicsWorld::Impl::End(Record& r) {
    EraseLive(r);
    r.ended = true;
    ended.push_back(r.serial);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    Record& r = Begin(*a, *b);
    ++r.touches;
    r.contacts.push_back(contact);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = live.find(KeyOf(*a, *b));
    if (it == live.end()) return;
    std::uint64_t serial = it->second;
    Record& r = records[serial];
    r.contacts.erase(std::remove(r.contacts.begin(), r.contacts.end(), contact), r.contacts.end());
    if (--r.touches > 0 || r.manual) return;
    r.touches = 0;
    Lose(serial);
}

void PhysicsWorld::Impl::Lose(std::uint64_t serial) {
    Record& r = records[serial];
    if (quiet) {
        // A rebuild or type change: the next step decides whether the pair still touches.
        limbo.push_back(serial);
        return;
    }
    if (stepping) {
        End(r);
        events.push_back({Kind::Exit, serial});
        return;
    }
    EndLater(serial);
}

void PhysicsWorld::Impl::EndLater(std::uint64_t serial) {
    Record& r = records[serial];
    if (r.ended) return;
    End(r);
    if (!r.entered) r.skipEnter = true;
    else immediate.push_back(serial);
}

void PhysicsWorld::Impl::EndAllPairs(Collider2D& c) {
    if (c.liveContacts_ <= 0) return;
    const std::int64_t id = c.GetInstanceID();
    std::vector<std::uint64_t> mine;
    for (auto& [key, serial] : live)
        if (key.a == id || key.b == id) mine.push_back(serial);
    for (std::uint64_t s : mine) EndLater(s);
}

void PhysicsWorld::Impl::FlushImmediate() {
    while (!immediate.empty()) {
        std::uint64_t serial = immediate.front();
        immediate.erase(immediate.begin());
        auto it = records.find(serial);
        if (it == records.end() || it->second.exitDelivered) continue;
        it->second.exitDelivered = true;
        Deliver(it->second, Kind::Exit);
    }
}

void PhysicsWorld::Impl::ManualQuery(Collider2D& c, std::int64_t step) {
    for (b2Fixture* f : c.fixtures_) {
        struct Query final : b2QueryCallback {
            Impl* self;
            b2Fixture* mine;
            Collider2D* owner;
            std::int64_t step;
            bool ReportFixture(b2Fixture* g) override {
                b2Body* gb = g->GetBody();
                if (gb == mine->GetBody() || gb->GetType() == b2_dynamicBody) return true;
                Collider2D* other = ColliderOf(g);
                if (!other || other == owner || !self->ShouldCollide(mine, g)) return true;
                if (!b2TestOverlap(mine->GetShape(), 0, g->GetShape(), 0, mine->GetBody()->GetTransform(),
                                   gb->GetTransform()))
                    return true;
                Record& r = self->Begin(*owner, *other);
                if (!r.manual) {
                    r.manual = true;
                    self->manualSerials.push_back(self->live[r.key]);
                }
                r.manualSeen = step;
                return true;
            }
        } query;
        query.self = this;
        query.mine = f;
        query.owner = &c;
        query.step = step;
        world.QueryAABB(&query, f->GetAABB(0));
    }
}

bool PhysicsWorld::Impl::MovedSinceLastPass(std::vector<const b2Body*>& moved) {
    constexpr size_t kMostTracked = 32;
    moved.clear();
    for (const b2Body* body : manualMoved)
        if (body->GetType() != b2_dynamicBody) moved.push_back(body);
    for (Rigidbody2D* rb : bodies) {
        const b2Body* body = rb->body_;
        if (!body || body->GetType() == b2_dynamicBody) continue;
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        if (rb->passKnown_ && p.x == rb->passPosition_.x && p.y == rb->passPosition_.y && angle == rb->passAngle_)
            continue;
        rb->passKnown_ = true;
        rb->passPosition_ = {p.x, p.y};
        rb->passAngle_ = angle;
        moved.push_back(body);
    }
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    return moved.size() <= kMostTracked;
}

void PhysicsWorld::Impl::ManualPass() {
    // Box2D makes no contact between two non-dynamic bodies; triggers there are found here.
    // Such pairs only change when a non-dynamic shape moves or comes or goes.
    if (!manualDirty) return;
    manualDirty = false;
    const std::int64_t step = stepCount;
    std::vector<const b2Body*> moved;
    const bool tracked = MovedSinceLastPass(moved);
    const bool full = manualFull || !tracked;
    manualFull = false;
    manualMoved.clear();
    auto isMoved = [&](const b2Body* b) { return std::binary_search(moved.begin(), moved.end(), b); };
    // A trigger the pass queries from: on an enabled body that is not dynamic.
    auto queries = [](const Collider2D* c) {
        if (!c || !c->isTrigger_ || c->fixtures_.empty()) return false;
        const b2Body* body = c->fixtures_.front()->GetBody();
        return body->GetType() != b2_dynamicBody && body->IsEnabled();
    };
    if (full) {
        for (Collider2D* c : colliders)
            if (queries(c)) ManualQuery(*c, step);
    } else {
        // Only shapes on moved bodies, and triggers near them, can begin or end a pair; the
        // queries run in the same order as a pass over every collider would run them.
        std::vector<Collider2D*> near;
        for (const b2Body* body : moved)
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                near.push_back(ColliderOf(f));
                struct Near final : b2QueryCallback {
                    std::vector<Collider2D*>* out;
                    bool ReportFixture(b2Fixture* g) override {
                        out->push_back(ColliderOf(g));
                        return true;
                    }
                } query;
                query.out = &near;
                // Widened past the touch tolerance of the exact overlap test.
                b2AABB box = f->GetAABB(0);
                const b2Vec2 margin(b2_aabbExtension, b2_aabbExtension);
                box.lowerBound -= margin;
                box.upperBound += margin;
                world.QueryAABB(&query, box);
            }
        near.erase(std::remove_if(near.begin(), near.end(),
                                  [&](const Collider2D* c) { return !queries(c); }),
                   near.end());
        std::sort(near.begin(), near.end(), [](const Collider2D* a, const Collider2D* b) { return a->listIndex_ < b->listIndex_; });
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (Collider2D* c : near) ManualQuery(*c, step);
    }
    // A pair where neither shape moved is as it was; any other one ends unless found again
    // or Box2D still reports a touch.
    auto still = [&](const Record& r) {
        if (full) return false;
        for (const Collider2D* c : {r.a.get(), r.b.get()})
            if (!c || c->fixtures_.empty() || isMoved(c->fixtures_.front()->GetBody())) return false;
        return true;
    };
    std::vector<std::uint64_t> keep;
    for (std::uint64_t serial : manualSerials) {
        auto it = records.find(serial);
        if (it == records.end() || it->second.ended) continue;
        Record& r = it->second;
        if (r.manualSeen == step || still(r)) {
            r.manualSeen = step;
            keep.push_back(serial);
            continue;
        }
        r.manual = false;
        if (r.touches == 0) {
            End(r);
            events.push_back({Kind::Exit, serial});
        }
    }
    manualSerials.swap(keep);
}

void PhysicsWorld::Impl::ResolveLimbo() {
    for (std::uint64_t serial : limbo) {
        auto it = records.find(serial);
        if (it == records.end()) continue;
        Record& r = it->second;
        if (r.ended || r.touches > 0 || r.manual) continue;
        End(r);
        events.push_back({Kind::Exit, serial});
    }
    limbo.clear();
}

bool PhysicsWorld::Impl::KnowBodies(Record& r) const {
    // While the bodies are as they were the colliders need no look: a body or shape removed
    // counts as a change.
    if (r.bodiesAt == bodiesVersion) return true;
    Collider2D* a = r.a.get();
    Collider2D* b = r.b.get();
    if (!a || !b) return false;
    for (auto [c, s] : {std::pair{a, &r.sideA}, std::pair{b, &r.sideB}}) {
        s->body = c->attached_;
        s->b2body = s->body ? s->body->body_ : nullptr;
        s->bodyObject = s->body && &s->body->gameObject() != s->object ? &s->body->gameObject() : nullptr;
    }
    r.bodiesAt = bodiesVersion;
    return true;
}

bool PhysicsWorld::Impl::Asleep(Record& r) const {
    // A pair with a collider gone gets nothing whatever this says.
    if (!KnowBodies(r)) return false;
    const b2Body* ba = r.sideA.b2body;
    const b2Body* bb = r.sideB.b2body;
    if (!ba && !bb) return false;  // two bare colliders: nothing sleeps
    return (!ba || !ba->IsAwake()) && (!bb || !bb->IsAwake());
}

void PhysicsWorld::Impl::Dispatch() {
    std::vector<Event> batch;
    batch.swap(events);
    for (const Event& e : batch) {
        auto it = records.find(e.serial);
        if (it == records.end()) continue;
        Record& r = it->second;
        if (e.kind == Kind::Enter) {
            if (r.skipEnter || r.entered || r.exitDelivered) continue;
            r.entered = true;
            Deliver(r, Kind::Enter);
        } else {
            if (!r.entered || r.exitDelivered) continue;
            r.exitDelivered = true;
            Deliver(r, Kind::Exit);
        }
    }
    // Stay for every pair that began before this step. Records are neither added nor erased
    // while callbacks run, so the walk is safe; its order is fixed for a given run of events.
    // Pairs whose bodies all sleep get none until one wakes.
    for (auto& [serial, r] : records) {
        if (r.ended || !r.entered || r.enterStep >= stepCount || Asleep(r)) continue;
        Deliver(r, Kind::Stay);
    }
    FlushImmediate();
    for (std::uint64_t serial : ended) records.erase(serial);
    ended.clear();
}

void PhysicsWorld::Impl::Deliver(Record& r, Kind kind) {
    Collider2D* a = r.a.get();
    Collider2D* b = r.b.get();
    if (!a || !b || !KnowBodies(r)) return;
    // Nothing to tell: the contact points are not even gathered.
    const unsigned hook = r.trigger ? Component::kTriggerHooks : Component::kCollisionHooks;
    if (!(HooksHeard(r.sideA) & hook) && !(HooksHeard(r.sideB) & hook)) return;
    if (deliveryDepth + 1 > deliveries.size()) deliveries.push_back(std::make_unique<Delivery>());
    Delivery& d = *deliveries[deliveryDepth];
    ++deliveryDepth;
    if (!r.trigger) {
        // The points are worked out only if a callback reads them; the second side's are the
        // first side's with the normals turned.
        const bool withPoints = kind != Kind::Exit;
        d.pointsA.contacts = &r.contacts;
        d.pointsA.self = a;
        d.pointsB.of = &d.a.contacts;
        FillCollision(d.a, *a, *b, r.sideA, r.sideB, withPoints ? &d.pointsA : nullptr);
        FillCollision(d.b, *b, *a, r.sideB, r.sideA, withPoints ? &d.pointsB : nullptr);
    }
    DeliverSide(r, kind, true, d.a);
    if (r.a && r.b) DeliverSide(r, kind, false, d.b);
    // Nothing read them: no one can now.
    d.a.contacts.Reset(nullptr);
    d.b.contacts.Reset(nullptr);
    --deliveryDepth;
}

void PhysicsWorld::Impl::FillCollision(Collision2D& col, Collider2D& self, Collider2D& other, const Side& selfSide,
                                       const Side& otherSide, const ContactPoints::Source* points) {
    col.collider = &other;
    col.otherCollider = &self;
    col.rigidbody = otherSide.body;
    col.otherRigidbody = selfSide.body;
    col.gameObject = otherSide.object;
    col.transform = otherSide.transform;
    // A body's velocity, read from Box2D as Rigidbody2D::velocity() does.
    auto velocity = [](const Side& s) {
        if (!s.body) return Vector2{};
        return s.b2body ? FromB2(s.b2body->GetLinearVelocity()) : s.body->velocity();
    };
    Vector2 vo = velocity(otherSide);
    Vector2 vs = velocity(selfSide);
    col.relativeVelocity = vo - vs;
    col.contacts.Reset(points);
}

void PhysicsWorld::Impl::PointsOfContacts::Fill(std::vector<ContactPoint2D>& out) const {
    for (b2Contact* c : *contacts) {
        if (!c->IsTouching()) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to B; ours points towards the receiver.
        bool selfIsA = ColliderOf(c->GetFixtureA()) == self;
        Vector2 n = FromB2(wm.normal);
        if (selfIsA) n = -n;
        for (int i = 0; i < c->GetManifold()->pointCount; ++i)
            out.push_back({FromB2(wm.points[i]), n, wm.separations[i]});
    }
}

void PhysicsWorld::Impl::PointsMirrored::Fill(std::vector<ContactPoint2D>& out) const {
    for (const ContactPoint2D& p : *of) out.push_back({p.point, -p.normal, p.separation});
}

void PhysicsWorld::Impl::SettleContacts() {
    for (size_t i = 0; i < deliveryDepth; ++i) {
        Delivery& d = *deliveries[i];
        if (d.a.contacts.Unsettled()) d.a.contacts.Settle();
        if (d.b.contacts.Unsettled()) d.b.contacts.Settle();
    }
}

unsigned PhysicsWorld::Impl::HooksHeard(Side& s) const {
    const GameObject* bodyGo = s.bodyObject;
    const std::uint64_t at = home.hierarchyVersion() + bodiesVersion;
    const std::uint64_t sizes =
        s.object->components().size() | (bodyGo ? std::uint64_t(bodyGo->components().size()) << 32 : 0);
    if (s.hooksAt == at && s.sizes == sizes) return s.hooks;
    unsigned hooks = 0;
    for (auto& comp : s.object->components()) hooks |= comp->hooks();
    if (bodyGo)
        for (auto& comp : bodyGo->components()) hooks |= comp->hooks();
    s.hooks = hooks;
    s.hooksAt = at;
    s.sizes = sizes;
    return hooks;
}

namespace {

void Report(const Component& c, const char* hook, const char* what) {
    Log::Error(std::string(hook) + " on '" + c.name() + "' failed" + (what ? std::string(": ") + what : ""));
}

} // namespace

void PhysicsWorld::Impl::DeliverSide(Record& r, Kind kind, bool selfIsA, const Collision2D& col) {
    // An earlier callback may have changed bodies or components.
    if (!KnowBodies(r)) return;
    Side& side = selfIsA ? r.sideA : r.sideB;
    const Ref<Collider2D>& selfRef = selfIsA ? r.a : r.b;
    const Ref<Collider2D>& otherRef = selfIsA ? r.b : r.a;
    Collider2D& other = *otherRef.get();
    const unsigned wanted = r.trigger ? Component::kTriggerHooks : Component::kCollisionHooks;
    if (!(HooksHeard(side) & wanted)) return;  // no one to call
    GameObject& go = *side.object;
    if (!go.activeInHierarchy() || go.IsBeingDestroyed()) return;
    // Every component of the collider's object, and of its body's object when that differs.
    // The scratch lists are stacks: a callback may start a nested delivery.
    const size_t base = targets.size();
    auto collect = [&](GameObject& g) {
        for (auto& c : g.components())
            if (c->hooks() & wanted) targets.emplace_back(c.get());
    };
    collect(go);
    if (side.bodyObject) collect(*side.bodyObject);
    const size_t end = targets.size();

    static const char* const triggerHooks[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
    static const char* const collisionHooks[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
    const int k = static_cast<int>(kind);
    const char* hook = r.trigger ? triggerHooks[k] : collisionHooks[k];
    for (size_t i = base; i < end; ++i) {
        if (kind != Kind::Exit && r.exitDelivered) break;  // ended by an earlier callback
        if (!selfRef || !otherRef) break;
        Component* c = targets[i].get();
        if (!c) continue;
        try {
            if (r.trigger) {
                if (kind == Kind::Enter) c->OnTriggerEnter2D(other);
                else if (kind == Kind::Stay) c->OnTriggerStay2D(other);
                else c->OnTriggerExit2D(other);
            } else {
                if (kind == Kind::Enter) c->OnCollisionEnter2D(col);
                else if (kind == Kind::Stay) c->OnCollisionStay2D(col);
                else c->OnCollisionExit2D(col);
            }
        } catch (const std::exception& e) {
            Report(*c, hook, e.what());
        } catch (...) {
            Report(*c, hook, nullptr);
        }
    }
    targets.resize(base);
}

} // namespace engine::physics
