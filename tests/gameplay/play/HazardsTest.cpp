/*
 * Checks how hazards report a hit, which sound they play, how they come back after a respawn, and
 * how robots and minions move. Tests about health or the shield let a real Swiftail run into the
 * hazard; tests about position move a tagged probe by hand, one frame per move. Hits arrive as
 * events, and the fixture's counters and logs hold the outcome. HERO_SPAWNED is the signal on
 * which hazards restore themselves, and its effect is checked straight after the call, with no
 * frame between.
 */
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/hazards/DuskletHazard.h"
#include "gameplay/hazards/HazardObject.h"
#include "gameplay/hazards/HazardRobot.h"
#include "gameplay/hazards/HazardStormCloud.h"
#include "gameplay/heroes/Swiftail.h"
#include "tests/gameplay/play/LevelPlayFixture.h"

namespace playtest {
namespace {

using Hazards = HazardObject::Hazards;

// The counters and the sound list add up over a whole test, so a test that loads several levels in
// a loop resets them itself.
class HazardsTest : public LevelPlayTest {
protected:
    // The trigger is 0.5 wide and centred at y 0.5, the height of a hero standing on the ground.
    // The collider comes first in the list; a test that disables it relies on that index.
    static json Hazard(const std::string& name, const char* type, float x, bool disableOnCollision = false) {
        return {{"name", name}, {"layer", "Hazards"}, {"position", {x, 0.5, 0}},
                {"components", {{{"type", "BoxCollider2D"}, {"size", {0.5, 0.5}}, {"isTrigger", true}},
                                {{"type", "HazardObject"}, {"Type", type}, {"DisableOnCollision", disableOnCollision}}}}};
    }
    // A stand-in for the hero that code moves: a kinematic trigger tagged "Hero".
    static json Probe(float x, float y = 0.5f) {
        // The collider is the second component, and tests change it by that index. Being
        // kinematic, the probe does not fall in levels without ground.
        return {{"name", "Probe"}, {"tag", "Hero"}, {"layer", "Hero"}, {"position", {x, y, 0}},
                {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                {{"type", "BoxCollider2D"}, {"size", {1, 1}}, {"isTrigger", true}}}}};
    }
    // Jumps straight to the new place, so nothing in between is touched. The one frame lets
    // physics notice the overlaps entered and left there.
    void MoveProbe(float x) {
        engine::GameObject::Find("Probe")->transform().SetPosition({x, 0.5f, 0});
        Frames(1);
    }
    static void Respawn() { EventManager::TriggerEvent(GameEvent::HERO_SPAWNED); }
};

// DisableOnCollision is on, so the collider goes off with the first hit and the hero passing
// through cannot report twice. On respawn the hazard is armed again, except SPLAT, whose object
// stays inactive. A null sound marks a type that must be silent.
TEST_F(HazardsTest, EveryHazardTypeRaisesOnceWithItsSoundAndComesBackOnRespawn) {
    struct Case { const char* type; const char* sound; };
    const Case cases[] = {{"GENERIC", "thud"},         {"MOTH", "Moth"},       {"GIANT_MOTH", "Moth"},
                          {"SPLAT", "Splats_alt"},     {"GREEN_CLOUD", "stink_spray"}, {"ROBOT", "thud"},
                          {"DUSKLET", nullptr},        {"SPOUT", "Splats_alt"}, {"STORM_CLOUD", nullptr},
                          {"ASTEROID", nullptr}};
    for (const Case& c : cases) {
        hazards = 0;
        sounds.clear();
        Load({Camera(), Ground(-50, 200), Hero(0), Hazard("Hazard", c.type, 4, true)});
        auto* hazard = Find<HazardObject>("Hazard");
        // Speeding up at 10 units a second squared to a top speed of 10, the hero covers about 7
        // units in these 1.2 s, so it is past the hazard at 4.
        Frames(60);
        EXPECT_EQ(hazards, 1) << c.type;
        if (c.sound) {
            ASSERT_EQ(sounds.size(), 1u) << c.type;
            EXPECT_EQ(sounds[0].first, c.sound);
            EXPECT_FLOAT_EQ(sounds[0].second, 1.f);
        } else {
            EXPECT_TRUE(sounds.empty()) << c.type;
        }
        EXPECT_FALSE(hazard->_collider->enabled()) << c.type;
        Respawn();
        const bool splat = std::string(c.type) == "SPLAT";
        EXPECT_EQ(hazard->gameObject().activeSelf(), !splat) << c.type;
        if (!splat) {
            EXPECT_TRUE(hazard->_collider->enabled()) << c.type;
        }
    }
}

// Three pairs stand too far apart to touch one another, and each fails one condition: a hero whose
// collider is not a trigger, a trigger without the Hero tag, and a proper probe over a hazard
// whose collider is disabled.
TEST_F(HazardsTest, OnlyTheHerosTriggerWhileTheHazardIsEnabledCounts) {
    json solidHero = Probe(4);
    solidHero["components"][1]["isTrigger"] = false;
    json stranger = Probe(8);
    stranger["tag"] = "Untagged";
    stranger["name"] = "Stranger";
    json off = Hazard("Off", "GENERIC", 12);
    off["components"][0]["enabled"] = false;
    Load({Camera(), solidHero, Hazard("H1", "GENERIC", 4), stranger, Hazard("H2", "GENERIC", 8), off,
          Probe(12)});
    Frames(5);
    EXPECT_EQ(hazards, 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(HazardsTest, ShieldedHeroPassesHazardsUntouched) {
    Load({Camera(), Ground(-50, 200), Hero(0), Hazard("Hazard", "GENERIC", 4)});
    Find<Swiftail>("Hero")->activateShield();
    // The shield lasts 2.5 s and the hero passes x 4 within 1.2 s, so it is still shielded there.
    Frames(60);
    EXPECT_EQ(hazards, 0);
}

TEST_F(HazardsTest, TwoHazardsInOneStepKillTheLastHealthPointOnce) {
    Load({Camera(), Ground(-50, 200), Hero(0, {{"MaxHealth", 1}}), Hazard("A", "GENERIC", 4),
          Hazard("B", "MOTH", 4)});
    auto* hero = Find<Swiftail>("Hero");
    // The level controller's answer to a hazard.
    EventManager::OnHazardCollected.Add([hero] {
        if (!hero->shieldActive()) hero->TakeDamage(1);
    });
    Frames(60);
    // The first hit kills the hero, so whether the second hazard still gets to report is left
    // open. What matters is that one death and one damage entry result.
    EXPECT_GE(hazards, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hero->currentHealth, 0);
    EXPECT_EQ(log->Count("TAKE DAMAGE : 1"), 1);

    // Both reports reaching a hero of one health point in the same step.
    hero->ResetHero();
    // Sending both events by hand makes sure two reports arrive in one life, which the run above
    // cannot guarantee. The first kills and the second must change nothing, so deaths goes from 1
    // to 2, not 3.
    hero->SetHealth(1);
    EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
    EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(hero->currentHealth, 0);
}

TEST_F(HazardsTest, HazardUnderTheHerosStartDoesNotKillItBeforeItHasStarted) {
    // Registered before Load, because the hazard overlaps the hero from the start and its report
    // already comes during Load. The hero does not exist yet at this point, so the handler looks
    // it up when called.
    EventManager::OnHazardCollected.Add([this] {
        if (auto* hero = Find<Swiftail>("Hero")) hero->TakeDamage(1);
    });
    Load({Camera(), Ground(-50, 200), Hero(0, {{"MaxHealth", 1}}), Hazard("Under", "GENERIC", 0)});
    auto* hero = Find<Swiftail>("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hazards, 1) << "reported in the first physics step";
    EXPECT_EQ(deaths, 0);
    // The hazard was reported, yet damage to a hero that has not started takes nothing off its one
    // health point.
    EXPECT_EQ(hero->currentHealth, 1);
}

// Entering the zone turns the robot on, and going back out on the left, to 15 or even 5, does not
// turn it off. Only passing the right end, between 39 and 41, does. Coming back to 25 turns it on
// again.
TEST_F(HazardsTest, RobotZoneLatchesUntilTheHeroHasPassedItsRightEnd) {
    // The refs 21 and 22 point at the ids of the two children, which is how the robot finds its
    // body and feet.
    json robot = {{"name", "Robot"}, {"position", {30, 0, 0}},
                  {"components", {{{"type", "HazardRobot"}, {"bodyBase", {{"ref", 21}}}, {"bodyFeet", {{"ref", 22}}}}}},
                  {"children", {{{"id", 21}, {"name", "Body"}, {"position", {0, 1, 0}}},
                                {{"id", 22}, {"name", "Feet"}, {"position", {0, 0, 0}}}}}};
    Load({Camera(), robot, Probe(0)});
    auto* r = Find<HazardRobot>("Robot");
    struct Step { float heroX; bool active; };
    for (Step s : {Step{0, false}, Step{21, true}, Step{15, true}, Step{5, true}, Step{39, true}, Step{41, false},
                   Step{25, true}}) {
        MoveProbe(s.heroX);
        EXPECT_EQ(r->_isActive, s.active) << "hero at " << s.heroX;
    }
    Frames(10);
    // The body starts at a height of 1 and rises above it while the robot is active. The respawn
    // must put it back exactly.
    EXPECT_GT(engine::GameObject::Find("Body")->transform().localPosition().y, 1.f);
    Respawn();
    EXPECT_FALSE(r->_isActive);
    EXPECT_FALSE(r->wasActivated);
    EXPECT_FLOAT_EQ(engine::GameObject::Find("Body")->transform().localPosition().y, 1.f);
}

// The cloud spans x 4 to 6, so each move to 5 enters it and each move to 0 leaves it. All three
// entries are logged but only the first counts as a hit, until a respawn arms the cloud again.
TEST_F(HazardsTest, StormCloudHurtsOncePerLife) {
    json cloud = Box("Cloud", 5, 0.5f, 2, 2, "Hazards", true);
    cloud["components"].push_back({{"type", "HazardStormCloud"}});
    Load({Camera(), cloud, Probe(0)});
    for (int pass = 0; pass < 3; ++pass) {
        MoveProbe(5);
        MoveProbe(0);
    }
    EXPECT_EQ(hazards, 1);
    EXPECT_EQ(SoundCount("stink_spray"), 1);
    EXPECT_EQ(log->Count("hit"), 1);
    EXPECT_EQ(log->Count("enter"), 3);
    EXPECT_FALSE(Find<HazardStormCloud>("Cloud")->isColliding);
    Respawn();
    MoveProbe(5);
    EXPECT_EQ(hazards, 2);
}

// The minion walks left from x 0 on ground whose top is at 0.
struct MinionCase {
    const char* what;
    std::vector<json> scenery;
    // Height of the minion's centre at the start: 0.5 stands on the ground, 3 is in the air.
    float y;
    // True if it has reversed by the end of Load, that is, if its direction is 1 instead of -1.
    bool turns;
    bool jumps;
};

// With a triggerWidth of 0 the minion acts with no hero in the level. No frames are run after
// Load, so its decision to turn or jump is made during loading.
TEST_F(HazardsTest, MinionTurnsAtWallsAndLedgesAndJumpsAtItsMarkers) {
    // This is a layer index; the minion's jump mask takes the bit at that index, 1 << markers.
    const int markers = Layer("TransparentFX");
    // The marker covers x -1.35 to -0.85, just ahead of the minion, and is a trigger, so it does
    // not block. With a null spot it serves any minion; with a DuskletJumpSpot it serves only the
    // one referred to.
    auto marker = [](const char* layer, json spot) {
        json m = Box("Marker", -1.1f, 0.5f, 0.5f, 1, layer, true, "DuskletJumpMarker");
        if (!spot.is_null()) m["components"].push_back(spot);
        return m;
    };
    // The wall's near face is at -1.1, and the ledge ends at -0.3, under the minion's leading
    // side. A marker on the ground layer is outside the jump mask and, being a trigger, is not
    // taken for a wall either. In the air a wall still turns the minion, but missing ground does
    // not.
    const MinionCase cases[] = {
        {"flat ground", {Ground(-20, 20)}, 0.5f, false, false},
        {"wall", {Ground(-20, 20), Box("Wall", -1.6f, 1, 1, 2)}, 0.5f, true, false},
        {"ledge", {Ground(-0.3f, 20)}, 0.5f, true, false},
        {"shared marker", {Ground(-20, 20), marker("TransparentFX", nullptr)}, 0.5f, false, true},
        {"marker of its own", {Ground(-20, 20), marker("TransparentFX", {{"type", "DuskletJumpSpot"}, {"dusklet", {{"ref", 40}}}})}, 0.5f, false, true},
        {"marker of another", {Ground(-20, 20), marker("TransparentFX", {{"type", "DuskletJumpSpot"}, {"dusklet", {{"ref", 41}}}})}, 0.5f, false, false},
        {"marker on the ground layer", {Ground(-20, 20), marker("Ground", nullptr)}, 0.5f, false, false},
        {"wall in the air", {Box("Wall", -1.6f, 3, 1, 2)}, 3.f, true, false},
        {"ledge in the air", {}, 3.f, false, false},
    };
    for (const auto& c : cases) {
        json minion = {{"id", 40}, {"name", "Minion"}, {"layer", "Dusklets"}, {"position", {0, c.y, 0}},
                       {"components", {{{"type", "Rigidbody2D"}, {"freezeRotation", true}},
                                       {{"type", "PolygonCollider2D"}},
                                       {{"type", "DuskletHazard"}, {"triggerWidth", 0}, {"layerMask", Mask({"Ground"})},
                                        {"jumpLayerMask", 1 << markers}, {"costume", {{"ref", 42}}}}}},
                       {"children", {{{"id", 42}, {"name", "Costume"}}}}};
        // Gives the ref 41 something to point at. It sits at (50, 50), out of the minion's way.
        json other = {{"id", 41}, {"name", "Other"}, {"position", {50, 50, 0}}, {"components", {{{"type", "DuskletHazard"}}}}};
        json objects = {Camera(), minion, other};
        for (auto& s : c.scenery) objects.push_back(s);
        Load(objects);
        auto* m = Find<DuskletHazard>("Minion");
        ASSERT_NE(m, nullptr) << c.what;
        EXPECT_EQ(m->_direction, c.turns ? 1.f : -1.f) << c.what;
        EXPECT_EQ(m->_velocity.y > 20, c.jumps) << c.what;
        // The costume is drawn for walking left, so turning right mirrors it with an x scale of
        // -1.
        EXPECT_FLOAT_EQ(engine::GameObject::Find("Costume")->transform().localScale().x, c.turns ? -1.f : 1.f) << c.what;
    }
}

TEST_F(HazardsTest, MinionReturnsToItsStartOnRespawn) {
    json minion = {{"name", "Minion"}, {"layer", "Dusklets"}, {"position", {0, 0.5, 0}},
                   {"components", {{{"type", "Rigidbody2D"}, {"freezeRotation", true}}, {{"type", "PolygonCollider2D"}},
                                   {{"type", "DuskletHazard"}, {"triggerWidth", 20}, {"layerMask", Mask({"Ground"})}}}}};
    Load({Camera(), Ground(-20, 20), minion, Probe(30)});  // the zone reaches 10 units either side
    auto* m = Find<DuskletHazard>("Minion");
    Frames(20);
    EXPECT_FALSE(m->_isActive);
    EXPECT_NEAR(m->transform().position().x, 0.f, 0.01f) << "asleep until the hero comes near";
    // The probe goes from 30, outside the zone, to 4, inside it, which wakes the minion.
    MoveProbe(4);
    Frames(20);
    EXPECT_TRUE(m->_isActive);
    EXPECT_LT(m->transform().position().x, -1.f);
    // The probe is still within the zone, so the checks come before another frame could wake the
    // minion again.
    Respawn();
    EXPECT_FLOAT_EQ(m->transform().position().x, 0.f);
    EXPECT_FLOAT_EQ(m->_direction, -1.f);
    EXPECT_FALSE(m->_isActive);
}

} // namespace
} // namespace playtest
