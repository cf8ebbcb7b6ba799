#include <cmath>

#include "PhysicsFixture.h"

namespace physicstest {

// What a callback does to the physics before it reads the collision's contact points.
enum class Before { Nothing, DisableGround, MakeKinematic, StopSimulating, ResizeAndQuery };

// Reads the contact points of each stay; once armed, it first makes the change.
class PointsReader : public Behaviour {
public:
    Before change = Before::Nothing;
    bool armed = false;
    Collider2D* ground = nullptr;
    std::vector<ContactPoint2D> read;  // at the armed stay
    Collision2D kept;                  // a copy taken then, read after the step
    std::vector<ContactPoint2D> last;  // at every stay

    void OnCollisionStay2D(const Collision2D& c) override {
        if (!armed) {
            last = c.contacts;
            return;
        }
        armed = false;
        kept = c;
        auto* body = GetComponent<Rigidbody2D>();
        switch (change) {
        case Before::Nothing: break;
        case Before::DisableGround: ground->set_enabled(false); break;
        case Before::MakeKinematic: body->set_bodyType(RigidbodyType2D::Kinematic); break;
        case Before::StopSimulating: body->set_simulated(false); break;
        case Before::ResizeAndQuery:
            GetComponent<BoxCollider2D>()->set_size({0.5f, 0.5f});
            Physics2D::OverlapPoint({5, 5});
            break;
        }
        read = c.contacts;
    }
};

class ContactPointsTest : public PhysicsTest, public ::testing::WithParamInterface<Before> {};

// A crate resting on the ground: two points on the ground's top, the normal up at the crate
// and down at the ground, whatever the callback changed before reading them.
TEST_P(ContactPointsTest, PointsReadInACallbackAreThoseOfTheStepThatSentIt) {
    GameObject* ground = Box("Ground", {0, -0.5f}, {20, 1});
    auto* groundReader = ground->AddComponent<PointsReader>();
    GameObject* crate = Box("Crate", {0, 0.5f}, {1, 1}, false, &kDynamic);
    auto* reader = crate->AddComponent<PointsReader>();
    reader->change = GetParam();
    reader->ground = ground->GetComponent<BoxCollider2D>();
    Steps(3);
    ASSERT_EQ(groundReader->last.size(), 2u);
    for (const ContactPoint2D& p : groundReader->last) EXPECT_NEAR(p.normal.y, -1.f, 1e-3f);

    reader->armed = true;
    Steps(1);
    ASSERT_FALSE(reader->armed) << "no stay came";
    ASSERT_EQ(reader->read.size(), 2u);
    ASSERT_EQ(reader->kept.contactCount(), 2);
    float xs[2] = {};
    for (size_t i = 0; i < 2; ++i) {
        const ContactPoint2D& p = reader->read[i];
        EXPECT_NEAR(p.normal.x, 0.f, 1e-3f);
        EXPECT_NEAR(p.normal.y, 1.f, 1e-3f);
        EXPECT_NEAR(p.point.y, 0.f, 0.02f);
        EXPECT_LE(std::fabs(p.separation), 0.02f);
        xs[i] = p.point.x;
        const ContactPoint2D& q = reader->kept.contacts[i];
        EXPECT_EQ(q.point.x, p.point.x);
        EXPECT_EQ(q.point.y, p.point.y);
        EXPECT_EQ(q.normal.y, p.normal.y);
    }
    // The crate's two bottom corners.
    EXPECT_NEAR(std::fabs(xs[0] - xs[1]), 1.f, 0.02f);
    EXPECT_NEAR(xs[0] + xs[1], 0.f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Changes, ContactPointsTest,
                         ::testing::Values(Before::Nothing, Before::DisableGround, Before::MakeKinematic,
                                           Before::StopSimulating, Before::ResizeAndQuery));

} // namespace physicstest

namespace physicstest {

// A component that comes to an object in mid-contact hears the contact's next stay.
enum class Comes { BetweenSteps, DisablingItselfInAwake, OnTheBodysParent, InPlaceOfAnother };

class StayCounter : public Behaviour {
public:
    bool disableInAwake = false;
    int stays = 0;
    void Awake() override {
        if (disableInAwake) set_enabled(false);
    }
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};

class ContactHearersTest : public PhysicsTest, public ::testing::WithParamInterface<Comes> {};

TEST_P(ContactHearersTest, AComponentAddedMidContactHearsTheNextStay) {
    Box("Ground", {0, -0.5f}, {20, 1});
    GameObject* cart = GameObject::Create("Cart");
    auto* body = cart->AddComponent<Rigidbody2D>();
    GameObject* crate = GameObject::Create("Crate", cart);
    crate->transform().SetPosition({0, 0.5f, 0});
    crate->AddComponent<BoxCollider2D>()->set_size({1, 1});
    struct Deaf : Behaviour {};
    auto* deaf = crate->AddComponent<Deaf>();
    Steps(3);  // touching, with no one to tell
    if (GetParam() == Comes::InPlaceOfAnother) GameObject::DestroyImmediate(deaf);

    GameObject* host = GetParam() == Comes::OnTheBodysParent ? cart : crate;
    StayCounter* counter = nullptr;
    if (GetParam() == Comes::DisablingItselfInAwake) {
        // Awake runs as the component is added, so the flag goes in through a subclass.
        struct Shy : StayCounter {
            Shy() { disableInAwake = true; }
        };
        counter = host->AddComponent<Shy>();
        ASSERT_FALSE(counter->enabled());
    } else {
        counter = host->AddComponent<StayCounter>();
    }
    ASSERT_TRUE(body->IsAwake());
    Steps(1);
    EXPECT_EQ(counter->stays, 1);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ContactHearersTest,
                         ::testing::Values(Comes::BetweenSteps, Comes::DisablingItselfInAwake,
                                           Comes::OnTheBodysParent, Comes::InPlaceOfAnother));

} // namespace physicstest
