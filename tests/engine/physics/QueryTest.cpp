/*
 * Checks raycasts, overlap queries, layer filtering and collider shapes against small scenes whose
 * distances can be worked out by hand. The tests build their objects in code or load a JSON scene,
 * then query at once or after some fixed steps, and one reads its contact results from a
 * ContactProbe. The query and layer switches are static calls, so they apply to whatever is
 * queried afterwards.
 */
#include <cmath>

#include "PhysicsFixture.h"

#include "engine/core/ProjectSettings.h"
#include "engine/scene/SceneManager.h"

namespace physicstest {

// Layer indices, not masks: a query needs 1u << kGround, while IgnoreLayerCollision takes the
// index itself.
constexpr int kHero = 8, kDusklets = 9, kHazards = 10, kGround = 11;

// One row of the raycast table. Both switches are applied before the ray is cast, and
// expectedDistance is not read when a miss is expected.
struct RayCase {
    const char* label;
    Vector2 origin, direction;
    float distance;
    std::uint32_t mask;
    bool hitTriggers, startInside;
    const char* expected;  // "" for a miss
    float expectedDistance;
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, ClosestHitHonoursMaskTriggersAndStartInside) {
    const RayCase& c = GetParam();
    // Along y = 2 from x = 0 the near faces lie at x = 2.5 (NoRays), 4.5 (Sensor), 7.5 (Wall) and
    // 11.5 (Far), so a filter that drops one box makes the next the closest hit. The top of Ground
    // is at y = 0.
    Box("Ground", {0, -0.5f}, {20, 1}, false, nullptr, kGround);
    Box("NoRays", {3, 2}, {1, 1}, false, nullptr, 2);
    Box("Sensor", {5, 2}, {1, 1}, true);
    Box("Wall", {8, 2}, {1, 4});
    Box("Far", {12, 2}, {1, 1});
    Physics2D::SetQueriesHitTriggers(c.hitTriggers);
    Physics2D::SetQueriesStartInColliders(c.startInside);

    RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    if (std::string(c.expected).empty()) {
        EXPECT_FALSE(hit) << c.label << ": hit " << (hit ? hit.collider->name() : "");
        return;
    }
    ASSERT_TRUE(hit) << c.label;
    EXPECT_EQ(hit.collider->name(), c.expected) << c.label;
    EXPECT_NEAR(hit.distance, c.expectedDistance, 0.02f) << c.label;
}

constexpr std::uint32_t kAll = Physics2D::kAllLayers;
constexpr std::uint32_t kDefault = Physics2D::kDefaultRaycastLayers;

// The distances follow from the faces above. A ray of 1.5 down from y = 2 ends at 0.5, short of
// the ground. A ray from x = 8 starts inside Wall: it hits at distance 0 when that counts, and
// otherwise goes on to Far at 11.5, 3.5 away. A non-finite origin or direction is a miss, but an
// infinite distance still finds the ground.
INSTANTIATE_TEST_SUITE_P(Table, RaycastTest, ::testing::Values(
    RayCase{"down onto the ground", {0, 2}, {0, -1}, 5, kAll, true, true, "Ground", 2},
    RayCase{"ground not in the mask", {0, 2}, {0, -1}, 5, 1u << 0, true, true, "", 0},
    RayCase{"too short", {0, 2}, {0, -1}, 1.5f, kAll, true, true, "", 0},
    RayCase{"default mask skips Ignore Raycast, trigger counts", {0, 2}, {1, 0}, 20, kDefault, true, true, "Sensor", 4.5f},
    RayCase{"triggers switched off", {0, 2}, {1, 0}, 20, kDefault, false, true, "Wall", 7.5f},
    RayCase{"every layer", {0, 2}, {1, 0}, 20, kAll, true, true, "NoRays", 2.5f},
    RayCase{"starting inside counts", {8, 2}, {1, 0}, 20, kAll, true, true, "Wall", 0},
    RayCase{"starting inside ignored", {8, 2}, {1, 0}, 20, kAll, true, false, "Far", 3.5f},
    RayCase{"inside but masked out", {8, 2}, {1, 0}, 20, 1u << kGround, true, true, "", 0},
    RayCase{"zero direction probes the point", {1, -0.5f}, {0, 0}, 0, kAll, true, true, "Ground", 0},
    RayCase{"nothing there", {0, 50}, {0, 1}, 20, kAll, true, true, "", 0},
    // Far out, float precision leaves a short ray no length at all; no assertion trips.
    RayCase{"far origin, ray of no length", {-2.1e9f, -2.1e9f}, {1, 0}, 0.001f, kAll, true, true, "", 0},
    RayCase{"infinite origin", {INFINITY, 0}, {1, 0}, 5, kAll, true, true, "", 0},
    RayCase{"not-a-number direction", {0, 2}, {NAN, -1}, 5, kAll, true, true, "", 0},
    RayCase{"infinite distance", {0, 2}, {0, -1}, INFINITY, kAll, true, true, "Ground", 2}));

TEST_F(PhysicsTest, OverlapCircleFindsCollidersOnTheMask) {
    Box("Ground", {0, -0.5f}, {20, 1}, false, nullptr, kGround);
    Box("Coin", {5, 2}, {0.5f, 0.5f}, true, nullptr, 12);
    Box("Coin2", {6, 2}, {0.5f, 0.5f}, true, nullptr, 12);
    // The lowest point of this circle is 0.05 - 0.1 = -0.05, just under the ground's top at 0.
    // Raised to y = 0.15 it ends at 0.05 and misses.
    Collider2D* ground = Physics2D::OverlapCircle({0, 0.05f}, 0.1f, 1u << kGround);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->name(), "Ground");
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.15f}, 0.1f, 1u << kGround), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0.05f}, 0.1f, 1u << 12), nullptr);
    // Coin spans x 4.75 to 5.25 and Coin2 5.75 to 6.25, so a circle of radius 1 around 5.5 meets
    // both.
    EXPECT_EQ(Physics2D::OverlapCircleAll({5.5f, 2}, 1, 1u << 12).size(), 2u);
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({5.5f, 2}, 1, 1u << 12).empty());
    // Bounds of a box, touching counts as intersecting.
    Bounds b = GameObject::Find("Coin")->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.min().x, 4.75f, 1e-4f);
    EXPECT_NEAR(b.max().y, 2.25f, 1e-4f);
    // This box spans x 5.25 to 5.75 and shares only the edge at 5.25 with Coin.
    EXPECT_TRUE(b.Intersects(Bounds{{5.25f + 0.25f, 2, 0}, {0.5f, 0.5f, 0}}));
}

// Pairs switched off mid-contact: the exit is delivered at the next step, then nothing
// until the switch is turned back, when the pair enters again.
TEST_F(PhysicsTest, IgnoreSwitchMidOverlapDeliversExitAndSilencesThePair) {
    GameObject* hero = Box("Hero", {0, 0}, {1, 1}, true, &kDynamic, kHero);
    // Keeps Hero where it is, so contacts change only through the layer switches and not by
    // falling out of an overlap.
    hero->GetComponent<Rigidbody2D>()->set_gravityScale(0);
    auto* probe = hero->AddComponent<ContactProbe>();
    Box("Cloud", {0, 0}, {3, 3}, true, nullptr, kHazards);
    GameObject* minion = Box("Minion", {0, 0}, {2, 2}, false, &kKinematic, kDusklets);
    (void)minion;
    Box("Floor", {0, 0}, {2, 2}, false, nullptr, kGround);
    Steps(3);
    EXPECT_EQ(probe->Count("TriggerEnter"), 3);

    // Without the third argument the pair is ignored. The reads below name the layers in the
    // opposite order, which checks that a switch holds for both directions.
    Physics2D::IgnoreLayerCollision(kHero, kHazards);
    Physics2D::IgnoreLayerCollision(kDusklets, kHero, true);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kHazards, kHero));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kHero, kDusklets));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kHero, kGround));
    probe->events.clear();
    Steps(5);
    auto exits = probe->Changes();
    // Both exits come from the same step and their order is not part of the check, so they are
    // sorted first.
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(exits, (std::vector<std::string>{"TriggerExit:Cloud", "TriggerExit:Minion"}));
    EXPECT_EQ(probe->Count("TriggerStay:Cloud"), 0);
    // Floor's layer was not switched. One stay for each of the 5 steps shows that the probe still
    // receives callbacks and that only the switched pairs went silent.
    EXPECT_EQ(probe->Count("TriggerStay:Floor"), 5);

    Physics2D::IgnoreLayerCollision(kHero, kHazards, false);
    probe->events.clear();
    Steps(2);
    // Only Cloud enters again, and just once in two steps; the pair with Minion is still ignored.
    EXPECT_EQ(probe->Changes(), (std::vector<std::string>{"TriggerEnter:Cloud"}));
    // Raycasts are not affected by the switches.
    EXPECT_TRUE(Physics2D::Raycast({0, 5}, {0, -1}, 10, 1u << kDusklets));
}

TEST_F(PhysicsTest, LayerMatrixAndGravityComeFromTheProjectSettings) {
    ProjectSettings& s = ProjectSettings::Get();
    // The settings are one shared object held by reference, so a full copy is kept to put back at
    // the end.
    ProjectSettings saved = s;
    // The pair is cleared in both layers' rows, which keeps the matrix symmetric.
    s.collides[kHero] &= ~(1u << kDusklets);
    s.collides[kDusklets] &= ~(1u << kHero);
    s.gravity = {0, -20};
    engine::World fresh;  // physics of a new World reads the settings
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kDusklets, kHero));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kHero, kHazards));
    // SetUp asked for -10, so -20 shows that the static calls now answer with what the new World
    // took from the settings.
    EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -20}));
    // Reached even when a check above fails, because EXPECT macros do not return. An ASSERT in
    // between could leave the changed settings to later tests.
    s = saved;
}

TEST_F(PhysicsTest, SceneDeclaredBodiesAndCollidersSimulate) {
    WriteScene("Fall", {{"objects", {
        {{"name", "Ground"}, {"position", {0, -0.5, 0}},
         {"components", {{{"type", "BoxCollider2D"}, {"size", {20, 1}}}}}},
        {{"name", "Ball"}, {"position", {0, 3, 0}},
         {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Dynamic"}, {"gravityScale", 2}, {"mass", 3},
                          {"freezeRotation", true}},
                         {{"type", "CircleCollider2D"}, {"radius", 0.5}, {"offset", {0, 0}}}}}},
        {{"name", "Zone"}, {"position", {0, 1, 0}},
         {"components", {{{"type", "PolygonCollider2D"}, {"isTrigger", true},
                          {"points", {{-1, 0}, {0, 0.5}, {1, 0}, {0, 2}}}}}}},
        {{"name", "Ledge"}, {"position", {0, 0, 0}},
         {"components", {{{"type", "EdgeCollider2D"}, {"points", {{5, 0}, {6, 1}}}}}}},
        {{"name", "Lift"}, {"position", {10, 0, 0}},
         {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                         {{"type", "BoxCollider2D"}}}}}}}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("Fall"));
    // The load must not log anything, so a complaint about a component or a key in the scene fails
    // here.
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
    auto* ball = GameObject::Find("Ball")->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(ball->gravityScale(), 2);
    EXPECT_FLOAT_EQ(ball->mass(), 3);
    EXPECT_EQ(GameObject::Find("Lift")->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Kinematic);
    auto* zone = GameObject::Find("Zone")->GetComponent<Collider2D>();
    // Gravity 10 at scale 2 accelerates Ball by 20. In 10 steps, 0.2 s, it falls about 0.4 from y
    // = 3, which leaves it overlapping Zone, whose top corner is at 1 + 2 = 3.
    Steps(10);
    EXPECT_TRUE(zone->IsTouching(*GameObject::Find("Ball")->GetComponent<Collider2D>()));
    Steps(60);
    // The fall of 2.5 units takes about 0.5 s and 70 steps last 1.4 s, so Ball has come to rest
    // with its centre one radius above the ground.
    EXPECT_NEAR(GameObject::Find("Ball")->transform().position().y, 0.5f, 0.03f);
    EXPECT_TRUE(Physics2D::Raycast({5.5f, 3}, {0, -1}, 5, kAll));
    // A transform moved by code takes its body along.
    GameObject::Find("Lift")->transform().SetPosition({20, 5, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({20, 5})->name(), "Lift");
}

} // namespace physicstest

namespace physicstest {

// Outlines Box2D cannot take whole (concave, more than 8 corners) are cut into pieces.
TEST_F(PhysicsTest, ConcaveAndManyCorneredPolygonsKeepTheirOutline) {
    GameObject* ell = GameObject::Create("Ell");
    ell->AddComponent<PolygonCollider2D>()->set_points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    GameObject* round = GameObject::Create("Round");
    round->transform().SetPosition({10, 0, 0});
    std::vector<Vector2> ring;
    // Twelve corners 30 degrees apart, starting at the top. This puts corners exactly at (0, 1),
    // (-1, 0) and (0, -1), so the rays below meet the outline at radius 1 and the height is 2.
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * Mathf::PI / 6.f + Mathf::PI / 2.f;
        ring.push_back({std::cos(a), std::sin(a)});
    }
    round->AddComponent<PolygonCollider2D>()->set_points(ring);

    // The notch is the square from (1, 1) to (2, 2): a ray at x = 1.5 falls from 3 to 1, while one
    // at x = 0.5 stops at the top, y = 2. A convex hull would stop the first ray at y = 1.5
    // already.
    EXPECT_NEAR(Physics2D::Raycast({1.5f, 3}, {0, -1}).distance, 2.f, 0.02f) << "into the notch";
    EXPECT_NEAR(Physics2D::Raycast({0.5f, 3}, {0, -1}).distance, 1.f, 0.02f);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
    EXPECT_NEAR(Physics2D::Raycast({10, 3}, {0, -1}).distance, 2.f, 0.02f);
    EXPECT_NEAR(Physics2D::Raycast({7, 0}, {1, 0}).distance, 2.f, 0.05f);
    Bounds b = round->GetComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.size.y, 2.f, 0.02f);
}

} // namespace physicstest
