/*
 * Runs small scenes for a set number of 0.02 s steps and compares the enter, stay and exit
 * callbacks that probes recorded with what the geometry predicts. Each test builds its scene,
 * steps it and then reads the probes, whose entries pair a callback with the name of the other
 * object. Several tests also change the scene between steps or inside a callback, by disabling,
 * destroying, moving or retyping something, and check that contacts begin and end once and no
 * more.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace physicstest {

TEST_F(PhysicsTest, FallingBodyLandsWithinOneStepOfTheAnalyticTime) {
    // The ground's top is at y = 0 and the crate's bottom starts at 10 - 0.5 = 9.5, which is the
    // height of the fall used below.
    Box("Ground", {0, -0.5f}, {20, 1});
    GameObject* crate = Box("Crate", {0, 10}, {1, 1}, false, &kDynamic);
    auto* probe = crate->AddComponent<ContactProbe>();
    // Three seconds: about 69 steps to fall, the rest for the crate to settle and fall asleep.
    Steps(150);

    ASSERT_GE(probe->Count("CollisionEnter"), 1);
    EXPECT_EQ(probe->events.front(), "CollisionEnter:Ground");
    const double fall = 9.5, g = 10.0;
    // From d = g * t * t / 2: the root of 19 / 10 is 1.378 s, or 68.9 steps. The tolerance of one
    // step is there because contacts are found only at whole steps.
    const double analyticSteps = std::sqrt(2 * fall / g) / 0.02;
    EXPECT_NEAR(probe->steps.front(), analyticSteps, 1.0);
    // Resting on the ground: the transform follows the body; the normal points up at the crate.
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    ASSERT_FALSE(probe->normals.empty());
    EXPECT_NEAR(probe->normals.front().y, 1.f, 1e-3f);
    EXPECT_EQ(probe->Count("CollisionExit"), 0);
    // Stays come while the body is awake; a body at rest falls asleep and they stop.
    auto* body = crate->GetComponent<Rigidbody2D>();
    EXPECT_GT(probe->Count("CollisionStay"), 10);
    EXPECT_TRUE(body->IsSleeping());
    // Taken while the body sleeps, so five more steps must add nothing, and the one step after
    // waking exactly one.
    int stays = probe->Count("CollisionStay");
    Steps(5);
    EXPECT_EQ(probe->Count("CollisionStay"), stays);
    body->WakeUp();
    Steps(1);
    EXPECT_EQ(probe->Count("CollisionStay"), stays + 1);
}

TEST_F(PhysicsTest, HeroLikeBodyRunningThroughASensorEntersAndExitsOnce) {
    GameObject* sensor = Box("Sensor", {5, 0}, {1, 4}, true);
    auto* sensorProbe = sensor->AddComponent<ContactProbe>();
    GameObject* hero = Box("Hero", {0, 0}, {1, 1}, false, &kDynamic);
    auto* body = hero->GetComponent<Rigidbody2D>();
    body->set_gravityScale(0);
    body->set_velocity({10, 0});
    auto* heroProbe = hero->AddComponent<ContactProbe>();
    // Two seconds at 10 units/s bring the hero to about x = 20, well clear of the sensor, which
    // ends at 5.5.
    Steps(100);

    EXPECT_GT(hero->transform().position().x, 15.f);
    // Changes leaves the stays out, so the whole list can be compared.
    EXPECT_EQ(heroProbe->Changes(), (std::vector<std::string>{"TriggerEnter:Sensor", "TriggerExit:Sensor"}));
    EXPECT_EQ(sensorProbe->Changes(), (std::vector<std::string>{"TriggerEnter:Hero", "TriggerExit:Hero"}));
    // 2 units of overlap at 10 units/s: about ten steps inside.
    EXPECT_GE(heroProbe->Count("TriggerStay"), 8);
    EXPECT_LE(heroProbe->Count("TriggerStay"), 12);
}

TEST_F(PhysicsTest, KinematicTriggerAgainstStaticColliderIsReported) {
    Box("Wall", {3, 0}, {1, 1});
    GameObject* mover = Box("Mover", {0, 0}, {1, 1}, true, &kKinematic);
    mover->GetComponent<Rigidbody2D>()->set_velocity({5, 0});
    auto* probe = mover->AddComponent<ContactProbe>();
    // A static trigger that code moves onto another static collider counts as well.
    GameObject* zone = Box("Zone", {-10, 0}, {1, 1}, true);
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    Box("Post", {-20, 0}, {1, 1});
    // The zone is stepped apart from the post first, so its later enter can only come from the
    // move.
    Steps(5);
    zone->transform().SetPosition({-20, 0.2f, 0});
    // 75 steps in all take the mover to x = 7.5. Its box leaves the wall at x = 4, so the exit has
    // come by then; the zone stays on the post and gets none.
    Steps(70);

    EXPECT_EQ(probe->Changes(), (std::vector<std::string>{"TriggerEnter:Wall", "TriggerExit:Wall"}));
    EXPECT_EQ(zoneProbe->Changes(), (std::vector<std::string>{"TriggerEnter:Post"}));
}

// What ends a contact from outside the step, and what the other side sees.
enum class Ender { DeactivateObject, DisableCollider, DestroyObject, DestroyBody };

class ContactEndTest : public PhysicsTest, public ::testing::WithParamInterface<Ender> {};

// Runs once for each Ender, with the hero resting in the middle of the zone.
TEST_P(ContactEndTest, EndingMidContactGivesOneExitAndNoFurtherCallbacks) {
    GameObject* zone = Box("Zone", {0, 0}, {4, 4}, true);
    auto* zoneProbe = zone->AddComponent<ContactProbe>();
    GameObject* hero = Box("Hero", {0, 0}, {1, 1}, false, &kDynamic);
    hero->GetComponent<Rigidbody2D>()->set_gravityScale(0);
    Steps(3);
    ASSERT_EQ(zoneProbe->Changes(), std::vector<std::string>{"TriggerEnter:Hero"});

    switch (GetParam()) {
    case Ender::DeactivateObject: hero->SetActive(false); break;
    case Ender::DisableCollider: hero->GetComponent<BoxCollider2D>()->set_enabled(false); break;
    // The hero pointer dangles after this, so nothing below may use it.
    case Ender::DestroyObject: GameObject::DestroyImmediate(hero); break;
    case Ender::DestroyBody: GameObject::DestroyImmediate(hero->GetComponent<Rigidbody2D>()); break;
    }
    // No step lies between the change and this check: the exit is sent during the call that ends
    // the contact.
    EXPECT_EQ(zoneProbe->Changes(), (std::vector<std::string>{"TriggerEnter:Hero", "TriggerExit:Hero"}));
    // Counts every entry, so a late stay would show as well as a second exit.
    size_t before = zoneProbe->events.size();
    Steps(5);
    if (GetParam() == Ender::DestroyBody) {
        // The collider stays as a static shape: two non-dynamic shapes with a trigger meet again.
        EXPECT_EQ(zoneProbe->Changes().back(), "TriggerEnter:Hero");
    } else {
        EXPECT_EQ(zoneProbe->events.size(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Enders, ContactEndTest,
                         ::testing::Values(Ender::DeactivateObject, Ender::DisableCollider, Ender::DestroyObject,
                                           Ender::DestroyBody));

// Non-dynamic shapes meeting non-dynamic triggers: a row of static triggers crossed by a
// mover, beside pairs that never move (one close to the mover's path, one far from it).
enum class Mover { KinematicShape, KinematicTrigger, MovedByCode, StopsInside };

class NonDynamicPairTest : public PhysicsTest, public ::testing::WithParamInterface<Mover> {};

TEST_P(NonDynamicPairTest, EachTriggerSeesTheMoverComeAndGoWhileStillPairsLast) {
    // Triggers stand at x = 2, 4, 6, 8 and 10. All boxes are 1 wide, so the mover overlaps each
    // from 1 before its centre to 1 after; the last is left at x = 11, and 80 steps reach 16.
    std::vector<ContactProbe*> row;
    for (int i = 0; i < 5; ++i)
        row.push_back(Box("T" + std::to_string(i), {2.f + 2.f * i, 0}, {1, 1}, true)->AddComponent<ContactProbe>());
    // Its bottom edge is at 0.55 and the mover's top at 0.5, so the mover passes 0.05 below
    // without touching. It overlaps the rock from the start, and so does the far trigger with the
    // stone.
    auto* near = Box("Near", {6, 1.05f}, {1, 1}, true)->AddComponent<ContactProbe>();
    Box("Rock", {6, 1.5f}, {1, 1});
    auto* far = Box("Far", {50, 0}, {1, 1}, true)->AddComponent<ContactProbe>();
    Box("Stone", {50, 0.5f}, {1, 1});

    const Mover kind = GetParam();
    GameObject* mover = kind == Mover::MovedByCode
                            ? Box("Mover", {0, 0}, {1, 1})
                            : Box("Mover", {0, 0}, {1, 1}, kind == Mover::KinematicTrigger, &kKinematic);
    // Null for the mover moved by code, which has no body; the loop tests the kind before it uses
    // this.
    auto* body = mover->GetComponent<Rigidbody2D>();
    if (body) body->set_velocity({10, 0});
    size_t staysAtStop = 0;
    for (int s = 0; s < 80; ++s) {
        // 0.2 units a step equals 10 units/s, so all kinds of mover keep the same pace.
        if (kind == Mover::MovedByCode) mover->transform().SetPosition({0.2f * static_cast<float>(s + 1), 0, 0});
        // Positions go up by 0.2, and 5.9 lies between 5.8 and 6.0, so rounding doesn't decide
        // where it stops. The velocity test lets this run once; otherwise the stay count would be
        // taken anew at each step.
        if (kind == Mover::StopsInside && body->velocity().x > 0 && mover->transform().position().x >= 5.9f) {
            body->set_velocity({0, 0});
            staysAtStop = static_cast<size_t>(row[2]->Count("TriggerStay"));
        }
        Steps(1);
    }

    const std::vector<std::string> comeAndGo{"TriggerEnter:Mover", "TriggerExit:Mover"};
    // The mover that stops in T2 has crossed T0 and T1 and never reaches T3 or T4.
    const int crossed = kind == Mover::StopsInside ? 2 : 5;
    int lastEnter = -1;
    for (int i = 0; i < 5; ++i) {
        const auto changes = row[static_cast<size_t>(i)]->Changes();
        if (i < crossed) {
            EXPECT_EQ(changes, comeAndGo) << "T" << i;
        } else if (i == 2) {
            EXPECT_EQ(changes, std::vector<std::string>{"TriggerEnter:Mover"}) << "T2";
            // About 50 steps are left after the stop, and stays must go on although neither shape
            // moves any more.
            EXPECT_GT(static_cast<size_t>(row[2]->Count("TriggerStay")), staysAtStop + 10) << "T2";
        } else {
            EXPECT_TRUE(changes.empty()) << "T" << i;
        }
        if (!changes.empty()) {
            // Enters must come at strictly later steps along the row, not all at once.
            EXPECT_GT(row[static_cast<size_t>(i)]->steps.front(), lastEnter) << "T" << i;
            lastEnter = row[static_cast<size_t>(i)]->steps.front();
        }
    }
    for (ContactProbe* still : {near, far}) {
        // One enter and no exit, for pairs that stand still the whole time.
        EXPECT_EQ(still->Changes().size(), 1u);
        EXPECT_GT(still->Count("TriggerStay"), 70);
    }
}

INSTANTIATE_TEST_SUITE_P(Movers, NonDynamicPairTest,
                         ::testing::Values(Mover::KinematicShape, Mover::KinematicTrigger, Mover::MovedByCode,
                                           Mover::StopsInside));

// Disables its own collider when the first contact comes in, like a pick-up.
class TakeOnce : public Behaviour {
public:
    int enters = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D&) override {
        ++enters;
        // Ends the contact from inside its own enter. The exit must still reach this component,
        // though its collider is now off.
        GetComponent<Collider2D>()->set_enabled(false);
    }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

TEST_F(PhysicsTest, ChangesInsideCallbacksAreSafe) {
    // The hero starts on top of the coin, the spike and the ice, so the changes their callbacks
    // make fall among contacts still to be reported.
    GameObject* hero = Box("Hero", {0, 0}, {1, 1}, true, &kDynamic);
    hero->GetComponent<Rigidbody2D>()->set_gravityScale(0);
    auto* heroProbe = hero->AddComponent<ContactProbe>();
    GameObject* coin = Box("Coin", {0, 0}, {0.5f, 0.5f}, true);
    auto* take = coin->AddComponent<TakeOnce>();
    // Another that destroys itself and one that switches the hero's body type.
    struct Vanish : Behaviour {
        // Frees the object whose method is running, so nothing of this may be used after the call.
        void OnTriggerEnter2D(Collider2D&) override { GameObject::DestroyImmediate(&gameObject()); }
    };
    struct Freeze : Behaviour {
        void OnTriggerEnter2D(Collider2D& o) override {
            // A collider without a body gives null here.
            if (auto* rb = o.attachedRigidbody()) rb->set_bodyType(RigidbodyType2D::Kinematic);
        }
    };
    Box("Spike", {0, 0}, {0.5f, 0.5f}, true)->AddComponent<Vanish>();
    Box("Ice", {0, 0}, {0.5f, 0.5f}, true)->AddComponent<Freeze>();
    Steps(5);

    EXPECT_EQ(take->enters, 1);
    EXPECT_EQ(take->exits, 1);
    EXPECT_EQ(heroProbe->Count("TriggerEnter:Coin"), 1);
    EXPECT_EQ(heroProbe->Count("TriggerExit:Coin"), 1);
    // The contact ended in the step that began it, so no stay may follow.
    EXPECT_EQ(heroProbe->Count("TriggerStay:Coin"), 0);
    EXPECT_EQ(GameObject::Find("Spike"), nullptr);
    EXPECT_EQ(hero->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
    // Kinematic against static triggers: the contact with the ice goes on.
    EXPECT_GT(heroProbe->Count("TriggerStay:Ice"), 0);
    EXPECT_EQ(heroProbe->Count("TriggerExit:Ice"), 0);
}

} // namespace physicstest

namespace physicstest {

TEST_F(PhysicsTest, ChildShapesMoveWithTheBodyAndReportToItsObject) {
    Box("Ground", {0, -0.5f}, {20, 1});
    GameObject* hero = Box("Hero", {0, 3}, {1, 1}, false, &kDynamic);
    auto* heroProbe = hero->AddComponent<ContactProbe>();
    GameObject* sensor = GameObject::Create("GroundSensor", hero);
    // With the hero at rest at y = 0.5 this puts the circle's centre at y = 0, on the ground's
    // top, so the circle overlaps the ground.
    sensor->transform().SetLocalPosition({0, -0.5f, 0});
    auto* feet = sensor->AddComponent<CircleCollider2D>();
    feet->set_radius(0.2f);
    feet->set_isTrigger(true);
    auto* sensorProbe = sensor->AddComponent<ContactProbe>();
    // The fall of 2.5 units takes 0.71 s, about 35 steps; the rest lets the hero settle.
    Steps(60);

    EXPECT_EQ(feet->attachedRigidbody(), hero->GetComponent<Rigidbody2D>());
    EXPECT_EQ(sensorProbe->Count("TriggerEnter:Ground"), 1);
    EXPECT_EQ(heroProbe->Count("TriggerEnter:Ground"), 1) << "the body's object hears its child shapes";
    EXPECT_EQ(heroProbe->Count("CollisionEnter:Ground"), 1);
    EXPECT_NEAR(sensor->transform().position().y, 0.f, 0.03f);

    // Turning the hero upside down rebuilds its shapes; contacts that go on touching carry on.
    hero->GetComponent<Rigidbody2D>()->WakeUp();
    // The box is symmetric and covers the same area when flipped, so its contact lasts. The sensor
    // swings up to y = 1 and leaves the ground, which is why only collision events are counted
    // below.
    hero->transform().SetLocalScale({1, -1, 1});
    Steps(3);
    EXPECT_EQ(heroProbe->Count("CollisionExit"), 0);
    EXPECT_EQ(heroProbe->Count("CollisionEnter"), 1);
}

} // namespace physicstest

namespace physicstest {

TEST_F(PhysicsTest, ChildShapeMovedByCodeFollowsWithinItsBody) {
    GameObject* robot = Box("Robot", {0, 0}, {1, 1}, false, &kKinematic);
    GameObject* arm = GameObject::Create("Arm", robot);
    arm->AddComponent<BoxCollider2D>()->set_size({0.5f, 0.5f});
    Steps(1);
    // The arm still sits at the robot's centre and reaches only to y = 0.25.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);
    arm->transform().SetLocalPosition({0, 3, 0});
    Steps(1);
    Collider2D* found = Physics2D::OverlapPoint({0, 3});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "Arm");
    // The moved shape must still belong to the robot's body and not have become a static one.
    EXPECT_EQ(found->attachedRigidbody(), robot->GetComponent<Rigidbody2D>());
}

} // namespace physicstest
