/*
 * Gives the physics tests a repeatable world and a component that logs the contact callbacks it
 * receives. SetUp fixes the step length, gravity and query switches before the test body, Box
 * assembles an object with a collider and an optional body, and Steps advances time so that
 * callbacks arrive. A test then reads the probe's log through Count or Changes.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineTest.h"

namespace physicstest {

using namespace engine;
using namespace engine::physics;

// Records every contact callback as "Kind:other", with the physics step it came in.
class ContactProbe : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<int> steps;
    int fixedSteps = 0;
    std::vector<Vector2> normals;

    void FixedUpdate() override { ++fixedSteps; }
    void OnTriggerEnter2D(Collider2D& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay2D(Collider2D& o) override { Add("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Add("CollisionEnter", *c.collider);
        // An enter without contacts adds nothing, so normals can be shorter than the list of
        // CollisionEnter entries.
        if (!c.contacts.empty()) normals.push_back(c.contacts.front().normal);
    }
    void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", *c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", *c.collider); }

    // A kind matches a whole entry or the part before the colon: "TriggerStay" counts the stays
    // with any collider, "TriggerStay:Floor" only those with Floor. The colon is part of the
    // prefix test, so "Trigger" does not match "TriggerEnter:Floor".
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : events)
            if (e == kind || e.rfind(kind + ":", 0) == 0) ++n;
        return n;
    }
    // The events without the stays, in order.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.find("Stay") == std::string::npos) out.push_back(e);
        return out;
    }

private:
    void Add(const char* kind, Collider2D& other) {
        events.push_back(std::string(kind) + ":" + other.name());
        steps.push_back(fixedSteps);
    }
};

class PhysicsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must equal the frame length that Steps passes, or a frame no longer holds exactly one
        // physics step.
        world->time().fixedDeltaTime = 0.02;
        Physics2D::SetGravity({0, -10});
        Physics2D::SetQueriesHitTriggers(true);
        Physics2D::SetQueriesStartInColliders(true);
    }

    // A box object at `pos`; a body of `type` when given, else a bare (static) collider.
    GameObject* Box(const std::string& name, Vector2 pos, Vector2 size, bool trigger = false,
                    const RigidbodyType2D* type = nullptr, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->set_layer(layer);
        go->transform().SetPosition({pos.x, pos.y, 0});
        // Null means no Rigidbody2D at all, which is not the same as passing kStatic.
        if (type) go->AddComponent<Rigidbody2D>()->set_bodyType(*type);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->set_size(size);
        box->set_isTrigger(trigger);
        return go;
    }
    // Runs physics steps by whole frames of exactly one fixed step.
    void Steps(int n) { Step(n, 0.02); }

    // Box takes the type by address, so these have to be objects and not bare enumerators.
    static constexpr RigidbodyType2D kDynamic = RigidbodyType2D::Dynamic;
    static constexpr RigidbodyType2D kKinematic = RigidbodyType2D::Kinematic;
    static constexpr RigidbodyType2D kStatic = RigidbodyType2D::Static;
};

} // namespace physicstest
