/*
 * Plays short levels with a GrapploTwo hero and checks when a tap becomes a sticky jump to a
 * surface overhead rather than a normal jump, and how that state ends. A test describes its
 * surfaces as JSON, LoadWith adds camera, ground and hero and lets the hero settle, and the test
 * then taps, runs frames and reads the hero's fields. A tap has no effect until frames are run
 * after it. Upside down shows as a negative y scale, and a sticky jump is told from a normal one
 * by its gravity scale and target velocity.
 */
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/heroes/GrapploTwo.h"
#include "tests/gameplay/play/LevelPlayFixture.h"

namespace playtest {
namespace {

// A wall-climbing hero at x 0 on flat ground, with surfaces above it.
class GrapploTwoTest : public LevelPlayTest {
protected:
    // Takes the left and right ends and the underside, and turns them into the centre and size Box
    // wants. The box is 1 high, so its centre lies 0.5 above the underside: (-5, 60, 4) becomes a
    // box 65 wide centred at (27.5, 4.5). Without the GrapploStickable component it is an ordinary
    // ceiling.
    static json Ceiling(const std::string& name, float x0, float x1, float bottom, bool stickable = true) {
        json box = Box(name, (x0 + x1) / 2, bottom + 0.5f, x1 - x0, 1);
        if (stickable) box["components"].push_back({{"type", "GrapploStickable"}});
        return box;
    }
    // The type is set here, so a caller passes only the fields it wants to change. The friction
    // line relies on Hero() putting the collider second in its component list.
    GrapploTwo* LoadWith(json surfaces, json heroFields = json::object()) {
        heroFields["type"] = "GrapploTwo";
        json hero = Hero(0, heroFields);
        hero["components"].push_back({{"type", "SpriteRenderer"}});
        // Frictionless, so that pressed against a surface it still runs along it.
        hero["components"][1]["friction"] = 0;
        json objects = {Camera(), Ground(-50, 2000), hero};
        for (auto& s : surfaces) objects.push_back(s);
        Load(objects);
        auto* h = Find<GrapploTwo>("Hero");
        // The hero must have touched the ground before a test taps, or the tap would not count as
        // a jump from the ground.
        Frames(10);  // standing
        return h;
    }
    static void Tap() {
        engine::input::Input::InjectTap({960, 540});
    }
    // The tap is read in the next frame; the frame after that runs its first physics step.
    void TapAndStep() {
        Tap();
        Frames(2);
    }
    static float Y(const GrapploTwo& h) { return h.transform().position().y; }
    static float X(const GrapploTwo& h) { return h.transform().position().x; }
    static float ScaleY(const GrapploTwo& h) { return h.transform().localScale().y; }
    static float Gravity(const GrapploTwo& h) { return h.body()->gravityScale(); }
};

// The hero's centre rests near 0.5, so an underside at 11 is about 10.5 away: out of the normal
// reach of 10, within the 20 of low gravity. A plain ceiling in front hides the stickable one
// behind it, since the nearest surface decides. The surface starting at 1.5 lies past the foremost
// ray, which looks 0.72 ahead.
TEST_F(GrapploTwoTest, TapWithoutAStickableSurfaceWithinReachJumpsNormally) {
    struct Case { const char* what; json surfaces; bool lowGravity; bool sticks; };
    const Case cases[] = {
        {"nothing above", json::array(), false, false},
        {"stickable beyond 10 units", {Ceiling("Far", -5, 30, 11.f)}, false, false},
        {"stickable within 20 units in low gravity", {Ceiling("Far", -5, 30, 11.f)}, true, true},
        {"plain ceiling over a stickable one",
         {Ceiling("Plain", -5, 30, 4.f, false), Ceiling("Sticky", -5, 30, 6.f)}, false, false},
        {"stickable beyond the rays ahead", {Ceiling("Ahead", 1.5f, 30, 4.f)}, false, false},
    };
    for (const Case& c : cases) {
        GrapploTwo* hero = LoadWith(c.surfaces, {{"LowGravity", c.lowGravity}});
        ASSERT_NE(hero, nullptr);
        ASSERT_TRUE(hero->_isGrounded) << c.what;
        TapAndStep();
        EXPECT_EQ(hero->_isStickyJump, c.sticks) << c.what;
        if (!c.sticks) {
            EXPECT_TRUE(hero->_jump) << c.what;
        }
        // A sticky jump rises at 50 with gravity off, a normal one starts at 18 and is slowed by
        // gravity.
        EXPECT_FLOAT_EQ(hero->_targetVelocity.y, c.sticks ? 50.f : 18.f) << c.what;
        EXPECT_FLOAT_EQ(ScaleY(*hero), c.sticks ? -1.f : 1.f) << c.what;
        EXPECT_FLOAT_EQ(Gravity(*hero), c.sticks ? 0.f : 1.f) << c.what;
    }
}

TEST_F(GrapploTwoTest, NormalJumpLandsAndJumpsAgain) {
    GrapploTwo* hero = LoadWith(json::array());
    TapAndStep();
    float top = 0;
    int f = 0;
    // The hero can still count as grounded just after take-off, so the first frames may not end
    // the loop. The flight takes about 2 * 18 / 9.81 = 3.7 s, or 183 frames, well under the limit
    // of 300.
    for (; f < 300 && !(hero->_isGrounded && f > 5); ++f) {
        Frames(1);
        top = std::fmax(top, Y(*hero));
    }
    EXPECT_FALSE(hero->_jump) << "landed";
    // The rise is v² / 2g = 324 / 19.62, about 16.5 units, measured from the resting centre at
    // 0.5.
    EXPECT_NEAR(top - 0.5f, 18.f * 18.f / (2 * 9.81f), 0.4f);
    Tap();
    Frames(1);
    EXPECT_TRUE(hero->_jump);
    // After only one frame the tap has been read but gravity has not yet slowed the body, so the
    // launch speed is still exact.
    EXPECT_FLOAT_EQ(hero->body()->velocity().y, 18.f);
}

TEST_F(GrapploTwoTest, StickyJumpFliesUpAndRunsAlongTheSurfaceUpsideDown) {
    GrapploTwo* hero = LoadWith({Ceiling("Sticky", -5, 60, 4.f)});
    TapAndStep();
    EXPECT_TRUE(hero->_isStickyAttached);
    // At 50 units a second the hero climbs 1 unit a step, so the 3 units up to the surface are
    // long covered after 20 frames.
    Frames(20);
    EXPECT_TRUE(hero->_isStickyJump);
    // The underside is at 4 and the hero's centre stays half its height, 0.5, below it. The same
    // 0.5 is the stick distance checked next.
    EXPECT_NEAR(Y(*hero), 3.5f, 0.05f) << "pressed against the surface";
    EXPECT_NEAR(hero->_stickDistanceTarget, 0.5f, 0.05f);
    const float x = X(*hero);
    Frames(50);
    EXPECT_TRUE(hero->_isStickyJump);
    EXPECT_FLOAT_EQ(ScaleY(*hero), -1.f);
    EXPECT_NEAR(Y(*hero), 3.5f, 0.05f);
    EXPECT_GT(X(*hero) - x, 4.f) << "runs along the surface";
    // The upward speed stays set while the hero is stuck; it is what keeps it pressed against the
    // surface.
    EXPECT_FLOAT_EQ(hero->_targetVelocity.y, 50.f);
}

TEST_F(GrapploTwoTest, SurfaceThatEndsOrStepsAwayDropsTheHero) {
    // A surface ends once the hero has passed its end; a higher one is seen by the ray
    // furthest ahead, 0.72 units before that. The hero runs 0.2 units a step.
    struct Case { const char* what; json surfaces; float dropX; };
    const Case cases[] = {
        {"ends", {Ceiling("Sticky", -5, 12, 4.f)}, 12.f},
        {"steps up", {Ceiling("Low", -5, 12, 4.f), Ceiling("High", 12, 60, 5.f)}, 11.28f},
    };
    for (const Case& c : cases) {
        GrapploTwo* hero = LoadWith(c.surfaces);
        TapAndStep();
        int f = 0;
        // The limit ends the loop if the hero never lets go, and the assertion after it then
        // reports the case.
        while (hero->_isStickyJump && f < 300) {
            Frames(1);
            ++f;
        }
        ASSERT_FALSE(hero->_isStickyJump) << c.what;
        // Accepts x from dropX to dropX + 0.4, which is two steps of 0.2.
        EXPECT_NEAR(X(*hero), c.dropX + 0.2f, 0.2f) << c.what;  // found, then one step on
        // The upward 50 is cleared, so the hero falls from rest, but under five times the normal
        // gravity.
        EXPECT_FLOAT_EQ(hero->_targetVelocity.y, 0.f) << c.what;
        EXPECT_FLOAT_EQ(Gravity(*hero), 5.f) << c.what;
        EXPECT_FLOAT_EQ(ScaleY(*hero), 1.f) << c.what;
        EXPECT_FALSE(hero->_jump) << c.what;
        for (f = 0; f < 100 && !hero->_isGrounded; ++f) Frames(1);
        EXPECT_TRUE(hero->_isGrounded) << c.what << ": back on the ground";
    }
}

// Letting go by a tap throws the hero down at 30, whereas losing the surface starts the fall at 0.
// _isStickyAttached stays true afterwards, so it tells that the hero has attached once, not that
// it hangs there now; _isStickyJump tells that.
TEST_F(GrapploTwoTest, TapWhileStuckReleasesTheHeroDownwards) {
    GrapploTwo* hero = LoadWith({Ceiling("Sticky", -5, 60, 4.f)});
    TapAndStep();
    Frames(20);
    TapAndStep();
    EXPECT_FALSE(hero->_isStickyJump);
    EXPECT_FLOAT_EQ(ScaleY(*hero), 1.f);
    EXPECT_FLOAT_EQ(Gravity(*hero), 5.f);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.y, -30.f);
    EXPECT_TRUE(hero->_isStickyAttached) << "kept for good";
}

// In ENDLESS mode the object's scale must stay 1 and only the sprite turns over. The surface ends
// at 12, so the loop normally stops at the drop; the limit of x 20 stops it for a hero that runs
// on still stuck.
TEST_F(GrapploTwoTest, EndlessModeFlipsTheSpriteInsteadOfTheObject) {
    GrapploTwo* hero = LoadWith({Ceiling("Sticky", -5, 12, 4.f)}, {{"Mode", "ENDLESS"}});
    auto* sprite = hero->GetComponent<engine::render::SpriteRenderer>();
    TapAndStep();
    EXPECT_TRUE(hero->_isStickyJump);
    EXPECT_TRUE(sprite->flipY);
    EXPECT_FLOAT_EQ(ScaleY(*hero), 1.f);
    while (hero->_isStickyJump && X(*hero) < 20) Frames(1);
    EXPECT_FALSE(sprite->flipY);
}

TEST_F(GrapploTwoTest, DeathDuringAStickyJumpUprightsTheHeroOnceAndTheRespawnStaysPut) {
    GrapploTwo* hero = LoadWith({Ceiling("Sticky", -5, 60, 4.f)});
    TapAndStep();
    Frames(10);
    // The hero starts with 3 health points, so the first hit leaves 2 and the second, worth 2,
    // kills.
    EXPECT_EQ(hero->TakeDamage(1), 2);
    EXPECT_EQ(hero->TakeDamage(2), 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(hero->gameObject().activeSelf());
    EXPECT_FALSE(hero->_isStickyJump);
    EXPECT_FLOAT_EQ(ScaleY(*hero), 1.f);
    EXPECT_FLOAT_EQ(Gravity(*hero), 5.f);
    // The hero is already dead here, so neither call may raise the death count again.
    hero->KillHero();
    EXPECT_EQ(hero->TakeDamage(1), 0);
    EXPECT_EQ(deaths, 1) << "one death per life";

    // The respawn: reset, placed, shown, and running again after a wait.
    hero->ResetHero();
    hero->transform().SetPosition({0, 0.5f, 0});
    hero->gameObject().SetActive(true);
    // ResumePlay has not been called yet, so the hero must wait where it was placed. An upward
    // speed of 50 left over from the sticky jump would show up here.
    Frames(25);
    EXPECT_NEAR(Y(*hero), 0.5f, 0.01f) << "a reset hero is not pushed off anywhere";
    hero->ResumePlay();
    Frames(60);
    EXPECT_TRUE(hero->_isGrounded);
    EXPECT_GT(hero->_targetVelocity.x, 3.f);
    TapAndStep();
    EXPECT_TRUE(hero->_isStickyJump) << "sticks again in the new life";
}

// A hit turns the crate's solid collider into a trigger in both cases, which lets the hero
// through. Only the powered hero also disables it, and only the unpowered one stumbles, with its
// thud.
TEST_F(GrapploTwoTest, PoweredHeroSmashesObstaclesAndAnUnpoweredOneStumblesThroughThem) {
    struct Case { bool powered; int stumbles; };
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        json crate = Box("Crate", 6, 0.5f, 1, 1, "Ground", false, "Object");
        crate["components"].push_back({{"type", "DestructableObject"}, {"Type", "BRICK"}});
        // Back at the obstacle 1.2 s after the hit: still stumbling, so no second stumble.
        GrapploTwo* hero = LoadWith({crate}, {{"StumbleTime", 1.5}});
        if (c.powered) hero->startPowerUp();
        Frames(200);
        EXPECT_GT(X(*hero), 7.f) << c.powered;
        EXPECT_EQ(SoundCount("thud"), c.stumbles) << c.powered;
        EXPECT_EQ(SoundCount("Power_UP_Grappo"), c.powered ? 1 : 0);
        EXPECT_EQ(SoundCount("Grapplo_destruct_brick"), c.powered ? 1 : 0);
        auto* collider = Find<engine::physics::Collider2D>("Crate");
        EXPECT_TRUE(collider->isTrigger()) << "stays passable";
        EXPECT_EQ(collider->enabled(), !c.powered) << "smashed only by the powered hero";
        // The sound list carries on across loads, so without this the second case would count the
        // first one's thud.
        sounds.clear();
    }
}

} // namespace
} // namespace playtest
