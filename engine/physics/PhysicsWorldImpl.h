#pragma once
// Engine-internal: the Box2D side of PhysicsWorld. Never included by game code.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::physics {

namespace detail {
inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline b2BodyType TypeOf(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}

struct PairKey {
    std::int64_t a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<std::int64_t>()(k.a * 1000003 ^ k.b);
    }
};
PairKey KeyOf(const Collider2D& x, const Collider2D& y);
} // namespace detail

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    enum class Kind { Enter, Stay, Exit };
    // One contact between two colliders, however many fixture pairs touch.
    // What a delivery needs of one collider of a pair.
    struct Side {
        GameObject* object = nullptr;     // the collider's, for its life
        Transform* transform = nullptr;
        Rigidbody2D* body = nullptr;      // attached_, as of Record::bodiesAt
        const b2Body* b2body = nullptr;   // its Box2D body, likewise
        GameObject* bodyObject = nullptr; // the body's object when not the collider's own
        // The hooks overridden by the components of both objects, kept while no component
        // came or went: the World's hierarchy version, and the objects' component counts for
        // one added that never went live.
        unsigned hooks = 0;
        std::uint64_t hooksAt = 0, sizes = 0;
    };
    struct Record {
        // First what the walk sending stays reads, together.
        bool entered = false, exitDelivered = false, ended = false, skipEnter = false;
        bool trigger = false;
        bool manual = false;    // found by our own pass (non-dynamic trigger pairs)
        std::int64_t enterStep = 0;
        // The two colliders' Box2D bodies (null without a Rigidbody2D), as of bodiesAt.
        std::uint64_t bodiesAt = 0;
        Side sideA, sideB;
        Ref<Collider2D> a, b;
        detail::PairKey key{};
        int touches = 0;        // Box2D contacts touching
        std::int64_t manualSeen = 0;
        std::vector<b2Contact*> contacts;
        std::uint64_t serial = 0;
    };
    struct Event {
        Kind kind;
        std::uint64_t serial;
    };
    // A record's touching Box2D contacts, as the receiver `self` sees them.
    struct PointsOfContacts final : ContactPoints::Source {
        const std::vector<b2Contact*>* contacts = nullptr;
        const Collider2D* self = nullptr;
        void Fill(std::vector<ContactPoint2D>& out) const override;
    };
    // The other side's points with the normals turned.
    struct PointsMirrored final : ContactPoints::Source {
        const ContactPoints* of = nullptr;
        void Fill(std::vector<ContactPoint2D>& out) const override;
    };
    // What one delivery hands to the two sides; one per nesting depth.
    struct Delivery {
        Collision2D a, b;
        PointsOfContacts pointsA;
        PointsMirrored pointsB;
    };

    // Beside each registered collider (same index): its transform and Transform::Epoch() when
    // its pose was last compared, packed so the pass before a step reads little memory.
    struct PoseWatch {
        const Transform* transform;
        std::uint64_t syncedAt;
        bool mayMove = true;     // a body on the collider's object or above it
        bool onOwnBody = false;  // built onto a body of its own object: moves with it
    };

    explicit Impl(PhysicsWorld& o);
    ~Impl() override;

    // list helpers (index kept in the element)
    template <class T> void Insert(std::vector<T*>& list, T* item) {
        item->listIndex_ = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T> void Erase(std::vector<T*>& list, T* item) {
        int i = item->listIndex_;
        if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != item) return;
        list[static_cast<size_t>(i)] = list.back();
        list[static_cast<size_t>(i)]->listIndex_ = i;
        list.pop_back();
        item->listIndex_ = -1;
    }

    bool LayersCollide(int a, int b) const {
        return (collides[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u;
    }

    // building (PhysicsBuild.cpp)
    void MarkPending(Collider2D& c);
    void Flush();
    void BuildBody(Rigidbody2D& rb);
    void BuildFixtures(Collider2D& c);
    void DestroyFixtures(Collider2D& c);
    Rigidbody2D* FindBody(const Collider2D& c) const;
    void SyncBeforeStep();
    // Which colliders and bodies a write-back can move, for the current hierarchy.
    void LearnPlaces();
    PoseWatch* WatchOf(const Collider2D& c);
    void WriteBack();
    void Step(float dt);

    // contacts (PhysicsContacts.cpp)
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    Record& Begin(Collider2D& a, Collider2D& b);
    void Lose(std::uint64_t serial);  // the last touch went
    void EndLater(std::uint64_t serial);
    void EndAllPairs(Collider2D& c);
    void FlushImmediate();
    void ManualPass();
    // The pass's queries from one non-dynamic trigger collider.
    void ManualQuery(Collider2D& c, std::int64_t step);
    // Bodies whose non-dynamic shapes moved since the last pass; false when too many to track.
    bool MovedSinceLastPass(std::vector<const b2Body*>& moved);
    void ForgetMoved(const b2Body* body) {
        manualMoved.erase(std::remove(manualMoved.begin(), manualMoved.end(), body), manualMoved.end());
    }
    void ResolveLimbo();
    void Dispatch();
    void Deliver(Record& r, Kind kind);
    unsigned HooksHeard(Side& s) const;
    void DeliverSide(Record& r, Kind kind, bool selfIsA, const Collision2D& col);
    static void FillCollision(Collision2D& col, Collider2D& self, Collider2D& other, const Side& selfSide,
                              const Side& otherSide, const ContactPoints::Source* points);
    // Works out the contact points not yet read by the deliveries under way, before Box2D's
    // contacts or bodies change.
    void SettleContacts();
    bool Asleep(Record& r) const;
    // Brings the sides' bodies up to date; false when a collider is gone.
    bool KnowBodies(Record& r) const;
    void EraseLive(Record& r);
    // The record's pair is over: no longer live, erased at the end of the next delivery.
    void End(Record& r);

    // queries (PhysicsQueries.cpp)
    bool Accepts(const b2Fixture* f, std::uint32_t mask) const;
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, std::uint32_t mask);
    std::vector<Collider2D*> Overlap(const b2Shape& shape, std::uint32_t mask, bool all);
    std::vector<Collider2D*> PointQuery(Vector2 p, std::uint32_t mask, bool all, std::vector<Collider2D*>* excluded);

    PhysicsWorld& owner;
    World& home;  // the World whose objects these are
    b2World world;
    std::array<std::uint32_t, 32> collides{};
    std::vector<Collider2D*> colliders;  // registered (built or pending)
    std::vector<PoseWatch> colliderPoses;
    // Transform::Epoch() after the last pass before a step, and after the write-back that
    // followed it when nothing else set a transform in between (else 0). While the epoch is
    // still the latter, only the write-back moved anything since that pass.
    std::uint64_t syncedEpoch = 0, writtenEpoch = 0;
    // The hierarchy version of the World when LearnPlaces last ran.
    std::uint64_t placesVersion = 0;
    bool placesKnown = false;
    // Colliders a pass after nothing but a write-back still looks at (-1: to be counted).
    int writtenLooks = -1;
    int nestedBodies = 0;      // bodies under other bodies, as LearnPlaces found them
    bool posesUnknown = true;  // a body's last pose may not match its transform
    bool moveTargets = false;  // MovePosition was called since the last pass
    std::vector<Rigidbody2D*> bodies;    // registered (built or pending)
    std::vector<Collider2D*> pendingColliders;
    std::vector<Rigidbody2D*> pendingBodies;
    std::unordered_map<detail::PairKey, std::uint64_t, detail::PairKeyHash> live;
    std::unordered_map<std::uint64_t, Record> records;
    std::vector<Event> events;             // buffered during the Box2D step
    std::vector<std::uint64_t> limbo;      // lost their touches in a quiet rebuild
    std::vector<std::uint64_t> immediate;  // ended outside the step, exit not yet delivered
    std::vector<std::uint64_t> manualSerials;
    std::vector<std::uint64_t> ended;      // records to erase once delivered
    // Counts changes of which body a collider is attached to and of the bodies themselves.
    std::uint64_t bodiesVersion = 1;
    std::uint64_t nextSerial = 1;
    std::int64_t stepCount = 0;
    bool stepping = false;
    bool quiet = false;
    bool manualDirty = true;  // a non-dynamic shape moved, came or went since the last pass
    bool manualFull = true;   // ... other than by moving: every pair is looked at again
    std::vector<const b2Body*> manualMoved;  // bodies with shapes built or moved by code
    std::vector<Ref<Component>> targets;                 // delivery scratch (a stack)
    std::vector<std::unique_ptr<Delivery>> deliveries;  // one per nesting depth
    size_t deliveryDepth = 0;
};

} // namespace engine::physics
