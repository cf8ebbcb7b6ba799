#include <cmath>

#include "engine/physics/Rigidbody2D.h"
#include "gameplay/heroes/Swiftail.h"
#include "gameplay/villains/FlyingVillain.h"
#include "gameplay/villains/GroundVillain.h"
#include "tests/gameplay/play/LevelPlayFixture.h"

namespace playtest {
namespace {

constexpr float kHalfWidth = 5.f * 16 / 9;  // the test camera's half view width

class VillainsTest : public LevelPlayTest {
protected:
    // Two units high: standing on the ground its centre is at y 1.
    static json Villain(const char* type, float y, json fields = json::object(), float gravity = 1) {
        json v = {{"type", type}, {"layerMask", Mask({"Ground"})}, {"jumpLayerMask", 1 << Layer("TransparentFX")}};
        v.update(fields);
        return {{"name", "Villain"}, {"tag", "Villain"}, {"layer", "Dusklets"}, {"position", {0, y, 0}},
                {"components", {{{"type", "Rigidbody2D"}, {"freezeRotation", true}, {"gravityScale", gravity}},
                                {{"type", "BoxCollider2D"}, {"size", {1, 2}}},
                                v}}};
    }
    engine::Transform& VillainTransform() { return engine::GameObject::Find("Villain")->transform(); }
};

TEST_F(VillainsTest, GroundRunnerIsHeldAtItsLeadThenNeverOutrunsTheHero) {
    for (const char* type : {"VillainRollcrag", "VillainDuskfang", "VillainWolf"}) {
        Load({Camera(), Ground(-50, 2000), Hero(0), Villain(type, 1)});
        auto* hero = Find<Swiftail>("Hero");
        auto* villain = Find<GroundVillain>("Villain");
        ASSERT_NE(villain, nullptr) << type;
        EXPECT_NEAR(hero->transform().position().x, -kHalfWidth + 3, 0.3f) << type;
        const float lead = villain->_distance;
        EXPECT_NEAR(lead, 0.3f * 2 * kHalfWidth + kHalfWidth - 3, 0.3f) << type;
        for (int f = 0; f < 95; ++f) {
            Frames(1);
            EXPECT_NEAR(VillainTransform().position().x - hero->transform().position().x, lead, 0.25f) << type << f;
        }
        Frames(10);
        for (int f = 0; f < 100; ++f) {
            Frames(1);
            EXPECT_LE(villain->_velocity.x, hero->CurrentMaxSpeed + 1e-4f) << type;
        }
        hero->CurrentMaxSpeed = 6;
        Frames(1);
        EXPECT_LE(villain->_velocity.x, 6.f) << type;
    }
}

TEST_F(VillainsTest, GroundRunnerJumpsAtSharedMarkersAndWallsButNotAtReservedOnes) {
    auto marker = [](float x, bool reserved) {
        json m = Box("Marker", x, 0.5f, 0.5f, 1, "TransparentFX", true, "DuskletJumpMarker");
        if (reserved) {
            m["components"].push_back({{"type", "DuskletJumpSpot"}, {"dusklet", {{"ref", 90}}}});
        }
        return m;
    };
    json minion = {{"id", 90}, {"name", "Minion"}, {"position", {0, 50, 0}}, {"components", {{{"type", "DuskletHazard"}}}}};
    struct Case { const char* what; json thing; bool jumps; };
    // The villain stands at 80 % of the screen width: world x about 5.3.
    const Case cases[] = {
        {"shared marker", marker(6.5f, false), true},
        {"reserved marker", marker(6.5f, true), false},
        {"wall within 4.5", Box("Wall", 9.5f, 1, 1, 2), true},
        {"wall farther", Box("Wall", 12.f, 1, 1, 2), false},
    };
    for (const auto& c : cases) {
        Load({Camera(), Ground(-50, 2000), Hero(0), Villain("VillainRollcrag", 1, {{"_distanceTime", 0}}), c.thing,
              minion});
        auto* villain = Find<GroundVillain>("Villain");
        Frames(2);
        EXPECT_EQ(villain->_velocity.y > 10, c.jumps) << c.what;
    }
}

TEST_F(VillainsTest, FlyerHoldsItsHeightLowDownAndSinksHigherUp) {
    struct Case { const char* type; float y; float settles; };
    for (Case c : {Case{"VillainNyxa", 0.5f, 0.f}, Case{"VillainNyxa", 8.f, -3.f}, Case{"VillainGizmund", 8.f, -2.f}}) {
        Load({Camera(), Hero(0, json::object(), -20), Villain(c.type, c.y, {{"_distanceTime", 0}}, 0)});
        auto* villain = Find<FlyingVillain>("Villain");
        Frames(100);
        EXPECT_EQ(villain->transform().position().y > 1.f, c.y > 1.f) << c.type;
        EXPECT_NEAR(villain->_velocity.y, c.settles, 0.1f) << c.type << " at " << c.y;
        EXPECT_NEAR(villain->body()->velocity().y, c.settles, 0.1f) << c.type << " at " << c.y;
    }
}

TEST_F(VillainsTest, FlyerClimbsOverAnObstacleAheadLowDown) {
    Load({Camera(), Hero(0, json::object(), -20), Villain("VillainNyxa", 0.5f, {{"_distanceTime", 0}}, 0),
          Box("Rock", 15, -0.5f, 1, 1)});
    Frames(10);  // the villain clears the rock's top at about 1.3
    EXPECT_GT(Find<FlyingVillain>("Villain")->_velocity.y, 2.5f);
    EXPECT_TRUE(Find<FlyingVillain>("Villain")->_isBottom);
}

TEST_F(VillainsTest, GizmundShowsOneHeadAndSwapsThemAfterFiveSeconds) {
    json v = Villain("VillainGizmund", 0.5f, {{"head1", {{"ref", 71}}}, {"head2", {{"ref", 72}}}}, 0);
    v["children"] = {{{"id", 71}, {"name", "Head1"}}, {{"id", 72}, {"name", "Head2"}}};
    Load({Camera(), Hero(0, json::object(), -20), v});
    auto* g = Find<VillainGizmund>("Villain");
    EXPECT_TRUE(g->head1->activeSelf());
    EXPECT_FALSE(g->head2->activeSelf());
    Frames(248);
    EXPECT_TRUE(g->head1->activeSelf());
    Frames(4);
    EXPECT_FALSE(g->head1->activeSelf());
    EXPECT_TRUE(g->head2->activeSelf());
    EXPECT_GE(g->_time, 0.4f);
    EXPECT_LE(g->_time, 1.f);
}

TEST_F(VillainsTest, WolfOffsetStartsItFurtherLeft) {
    Load({Camera(), Ground(-50, 2000), Hero(0), Villain("VillainWolf", 1, {{"offset", 2}})});
    EXPECT_NEAR(VillainTransform().position().x, 0.2f * 2 * kHalfWidth, 0.01f);
}

TEST_F(VillainsTest, VillainWithoutAHeroStandsStillAndSaysSoOnce) {
    Load({Camera(), Ground(-50, 2000), Villain("VillainRollcrag", 1)});
    Frames(20);
    EXPECT_EQ(log->Count("no hero with a hero controller"), 1);
    EXPECT_NEAR(VillainTransform().position().x, 0.3f * 2 * kHalfWidth, 0.01f);
}

TEST_F(VillainsTest, TempTestsDriftsLeft) {
    Load(json::array({Camera(), {{"name", "Drifter"}, {"components", {{{"type", "TEMP_TESTS"}}}}}}));
    Frames(50);
    EXPECT_NEAR(engine::GameObject::Find("Drifter")->transform().position().x, -2.f, 0.05f);
}

} // namespace
} // namespace playtest
