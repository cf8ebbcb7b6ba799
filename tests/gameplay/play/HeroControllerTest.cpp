/*
 * Plays a Swiftail hero on flat ground and checks its running, jumping, stumbling, power-ups,
 * overlays, damage and respawn. Time is counted in frames of 0.02 s, so 50 frames are one second
 * of game time while the time scale is 1. Effects are started by calling the hero directly, then
 * frames are run to just before and just after the moment they should end. Two states lie outside
 * the hero: the time scale, which tests set to 0 to pause, and the layer collision switches that
 * make the hero unhittable.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "gameplay/heroes/PowerOverlay.h"
#include "gameplay/heroes/Swiftail.h"
#include "tests/gameplay/play/LevelPlayFixture.h"

namespace playtest {
namespace {

using engine::physics::Physics2D;

class HeroTest : public LevelPlayTest {
protected:
    // Each call loads a new level, so tests that loop over cases take a new hero pointer each
    // time. The longest run here, 750 frames at about 10 units a second, covers some 150 units,
    // far short of the ground's end.
    Swiftail* LoadFlat(json heroFields = json::object()) {
        Load({Camera(), Ground(-50, 2000), Hero(0, heroFields)});
        return Find<Swiftail>("Hero");
    }
    // A tap on the middle of the screen, read by the hero in the next frame.
    static void InjectTap() { engine::input::Input::InjectTap({960, 540}); }
    void Tap(Swiftail&) {
        InjectTap();
        Frames(1);
    }
    // The switch belongs to the pair of layers, not to the hero object. One left on would outlast
    // the effect that set it, so tests check that it is off again afterwards.
    static bool HazardsIgnored() { return Physics2D::GetIgnoreLayerCollision(Layer("Hero"), Layer("Hazards")); }
    static bool DuskletsIgnored() { return Physics2D::GetIgnoreLayerCollision(Layer("Hero"), Layer("Dusklets")); }
    // Frames until the hero has stood on the ground for a few steps.
    void Settle() { Frames(10); }
};

TEST_F(HeroTest, RunsUpToItsTopSpeedAtItsAcceleration) {
    Swiftail* hero = LoadFlat();
    ASSERT_NE(hero, nullptr);
    Frames(25);  // half a second of running
    // Speed grows by 10 units a second each second, or 0.2 a frame. The tolerance of 0.25
    // therefore allows one step more or less.
    EXPECT_NEAR(hero->_targetVelocity.x, 5.f, 0.25f);
    Frames(50);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 10.f);
    EXPECT_FLOAT_EQ(hero->CurrentMaxSpeed, 10.f);
}

// The top speed climbs evenly from 10 to 15 over SpeedUpTime and then stays. After 750 frames, 15
// s of 150, a tenth of the way is done: 10 + 0.5 = 10.5. After 3 s with a time of 2 s it is held
// at 15.
TEST_F(HeroTest, EndlessModeRaisesTheTopSpeedOverTheSpeedUpTime) {
    struct Case { float speedUpTime; int frames; float expected; };
    for (Case c : {Case{150, 750, 10.5f}, Case{2, 150, 15.f}}) {
        Swiftail* hero = LoadFlat({{"Mode", "ENDLESS"}, {"SpeedUpTime", c.speedUpTime}});
        Frames(c.frames);
        EXPECT_NEAR(hero->CurrentMaxSpeed, c.expected, 0.03f) << c.speedUpTime;
        EXPECT_NEAR(hero->_targetVelocity.x, c.expected, 0.05f) << c.speedUpTime;
    }
}

TEST_F(HeroTest, TapOnTheGroundJumpsToTheHeightOfTheJumpForce) {
    struct Case { bool powered; float launch; };
    for (Case c : {Case{false, 18.f}, Case{true, 22.5f}}) {
        Swiftail* hero = LoadFlat();
        Settle();
        if (c.powered) hero->startPowerUp();
        // Sounds carry over from the previous case, whose jump would otherwise be counted again.
        sounds.clear();
        const float ground = hero->transform().position().y;
        Tap(*hero);
        Frames(1);
        EXPECT_FLOAT_EQ(hero->_targetVelocity.y, c.launch);
        EXPECT_EQ(SoundCount("Jump"), 1);
        const float g = std::fabs(Physics2D::gravity().y);
        float top = ground;
        int apexFrame = 0;
        // The hero may still count as grounded in the first frames after take-off, so landing is
        // accepted only from the sixth frame on.
        for (int f = 1; f < 400 && !(hero->_isGrounded && f > 5); ++f) {
            Frames(1);
            if (hero->transform().position().y > top) { top = hero->transform().position().y; apexFrame = f; }
        }
        // The expected rise is v² / 2g, about 16.5 units for a launch at 18 and 25.8 for the
        // powered 22.5.
        EXPECT_NEAR(top - ground, c.launch * c.launch / (2 * g), 0.35f) << c.powered;
        // The top comes after v / g seconds: 18 / 9.81 is about 1.83 s, or 92 frames.
        EXPECT_NEAR(apexFrame * 0.02f, c.launch / g, 0.05f) << c.powered;
        EXPECT_TRUE(hero->_isGrounded);
    }
}

// Relies on two runs with the same input landing in the same frame.
TEST_F(HeroTest, TapInTheAirDoesNothingAndATapJustAfterLandingJumps) {
    // One run finds the landing frame; the same run again taps around it.
    int landing = 0;
    {
        Swiftail* hero = LoadFlat();
        Settle();
        Tap(*hero);
        for (int f = 1; f < 400; ++f) {
            Frames(1);
            if (f > 5 && hero->_isGrounded) { landing = f; break; }
        }
        // The flight should take about 183 frames, so a much earlier landing would mean the hero
        // never really left the ground.
        ASSERT_GT(landing, 100);
    }
    struct Case { int tapFrame; bool jumps; };
    for (Case c : {Case{landing - 1, false}, Case{landing, true}}) {
        Swiftail* hero = LoadFlat();
        Settle();
        Tap(*hero);
        for (int f = 1; f <= landing + 1; ++f) {
            // Injected before the frame is run, so the tap is read in the frame of that number.
            // Read one frame before landing it must be dropped, not kept until the hero touches
            // down.
            if (f == c.tapFrame) InjectTap();
            Frames(1);
        }
        bool jumped = false;
        for (int f = 0; f < 10; ++f) {
            Frames(1);
            // A new jump starts at 18 and loses only about 0.2 a frame, so a speed above 10 shows
            // up within these ten frames, while a hero without a jump never gets near it.
            jumped |= hero->_targetVelocity.y > 10;
        }
        EXPECT_EQ(jumped, c.jumps) << "tap at frame " << c.tapFrame << ", landing " << landing;
    }
}

TEST_F(HeroTest, LockedOrRespawningHeroIgnoresTaps) {
    Swiftail* hero = LoadFlat();
    Settle();
    hero->lockHero();
    Tap(*hero);
    Frames(2);
    EXPECT_LT(hero->_targetVelocity.y, 1.f);
    EXPECT_GT(hero->_targetVelocity.x, 2.f) << "a locked hero runs on";

    hero = LoadFlat();
    Settle();
    hero->ResetHero();  // not running until ResumePlay
    Tap(*hero);
    Frames(2);
    // The tap must not be stored either, or the hero would jump as soon as play resumes.
    EXPECT_FALSE(hero->_triggerJump);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 0.f);
}

TEST_F(HeroTest, ObstacleMakesTheHeroStumbleOnceAndPassThrough) {
    // Pushed back, the hero leaves the obstacle (solid again) and comes back 1.2 s after the
    // hit: still stumbling at a StumbleTime of 1.5, so it passes through without a new stumble.
    Load({Camera(), Ground(-50, 200), Hero(0, {{"StumbleTime", 1.5}}),
          Box("Crate", 6, 0.5f, 1, 1, "Ground", false, "Object")});
    auto* hero = Find<Swiftail>("Hero");
    // Keeps the lowest speed seen. The hit sets it to -6, and since it starts at 0, only a push
    // backwards can change it.
    float least = 0;
    for (int f = 0; f < 250; ++f) {
        Frames(1);
        least = std::min(least, hero->_targetVelocity.x);
    }
    EXPECT_GT(hero->transform().position().x, 7.f) << "the hero passes through the obstacle";
    EXPECT_FLOAT_EQ(least, -6.f);
    EXPECT_EQ(SoundCount("thud"), 1);
    EXPECT_EQ(log->Count("STUMBLE CHARACTER : -6"), 1);
}

TEST_F(HeroTest, StumbleRunsOnGameTimeAndFreezesWhilePaused) {
    Swiftail* hero = LoadFlat();
    Settle();
    hero->StumbleCharacter(false);
    EXPECT_EQ(SoundCount("thud"), 1);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, -6.f);
    EXPECT_TRUE(HazardsIgnored());
    EXPECT_TRUE(DuskletsIgnored());
    engine::Time::SetTimeScale(0);
    // Frames still run at a time scale of 0, but game time stands still, so the full second of
    // stumbling must be left afterwards.
    Frames(200);
    EXPECT_FLOAT_EQ(hero->_stumbleTime, 1.f);
    engine::Time::SetTimeScale(1);
    // The stumble lasts 1 s. After 45 frames, 0.9 s, collisions are still off; 7 more make 1.04 s
    // and they are back on.
    Frames(45);
    EXPECT_TRUE(HazardsIgnored());
    Frames(7);
    EXPECT_LE(hero->_stumbleTime, 0.f);
    EXPECT_FALSE(HazardsIgnored());
    EXPECT_FALSE(DuskletsIgnored());
}

TEST_F(HeroTest, HeroBlinksWhileStumblingAndInThePowerUpsLastSecondAndAHalf) {
    json hero = Hero(0);
    hero["components"].push_back({{"type", "SpriteRenderer"}});
    Load({Camera(), Ground(-50, 2000), hero});
    auto* h = Find<Swiftail>("Hero");
    auto* r = h->GetComponent<engine::render::Renderer>();
    // Collects the different alpha values seen over the given frames: a blinking hero shows both
    // 0.5 and 1, a steady one only 1.
    auto alphas = [&](int frames) {
        std::set<float> seen;
        for (int f = 0; f < frames; ++f) {
            Frames(1);
            seen.insert(r->material().color.a);
        }
        return seen;
    };
    h->StumbleCharacter(true);
    EXPECT_EQ(alphas(20), (std::set<float>{0.5f, 1.f}));
    // Called only to run past the end of the stumble; 60 frames in all are 1.2 s.
    alphas(40);
    EXPECT_FLOAT_EQ(r->material().color.a, 1.f);
    EXPECT_EQ(alphas(20), std::set<float>{1.f});
    h->startPowerUp();
    // The power-up lasts 10 s, so blinking starts at 8.5 s, or frame 425. These 420 frames stop
    // just short of it, the next 60 fall within it, and the last 30 run past the end.
    EXPECT_EQ(alphas(420), std::set<float>{1.f}) << "steady until 1.5 s remain";
    EXPECT_EQ(alphas(60), (std::set<float>{0.5f, 1.f}));
    alphas(30);
    EXPECT_FLOAT_EQ(h->_powerTime, 0.f);
    EXPECT_FLOAT_EQ(r->material().color.a, 1.f);
}

TEST_F(HeroTest, ShieldLastsItsOverlayTimeOnGameTimeAndEndsInAMagnet) {
    Swiftail* hero = LoadFlat();
    Settle();
    hero->activateShield();
    EXPECT_TRUE(hero->shieldActive());
    EXPECT_TRUE(HazardsIgnored());
    engine::Time::SetTimeScale(0);
    Frames(300);
    engine::Time::SetTimeScale(1);
    // The shield lasts 2.5 s. The 300 paused frames do not count, so it still holds after 120
    // frames, 2.4 s, and is gone after 130.
    Frames(120);
    EXPECT_TRUE(hero->shieldActive());
    Frames(10);
    EXPECT_FALSE(hero->shieldActive());
    EXPECT_FALSE(HazardsIgnored());

    hero->activateShield();
    hero->activateMagnet();
    EXPECT_FALSE(hero->shieldActive());
    EXPECT_FALSE(HazardsIgnored()) << "a magnet ends the shield and makes the hero hittable";
}

// Stumble and shield both switch off hazard collisions, and these may return only when neither is
// running. The test lets each of them end while the other still holds.
TEST_F(HeroTest, CollisionSwitchesFollowStumbleAndShieldTogether) {
    Swiftail* hero = LoadFlat();
    Settle();
    hero->activateShield();  // ends at 2.5 s
    Frames(5);
    hero->StumbleCharacter(true);  // ends at 1.1 s
    Frames(60);
    // 65 frames, 1.3 s, have passed since the shield began, so the first stumble is over but the
    // shield's 2.5 s are not.
    EXPECT_LE(hero->_stumbleTime, 0.f);
    EXPECT_TRUE(HazardsIgnored()) << "the shield still holds";
    Frames(55);  // 2.3 s
    hero->StumbleCharacter(true);  // ends at 3.3 s
    Frames(20);  // the shield ends at 2.5 s
    EXPECT_FALSE(hero->shieldActive());
    EXPECT_TRUE(HazardsIgnored()) << "the stumble still holds";
    Frames(40);
    EXPECT_FALSE(HazardsIgnored());
}

TEST_F(HeroTest, MultiplierOverlaysExcludeOneAnother) {
    Swiftail* hero = LoadFlat();
    EXPECT_EQ(hero->multiplierValue(), 1);
    hero->activateMultiplier(2);
    EXPECT_EQ(hero->multiplierValue(), 2);
    hero->activateMultiplier(4);
    EXPECT_EQ(hero->multiplierValue(), 4);
    // There is an overlay for 2 and for 4 but none for 3, so this ends the running one and leaves
    // the plain value of 1.
    hero->activateMultiplier(3);
    EXPECT_EQ(hero->multiplierValue(), 1);
    hero->activateMultiplier(2);
    hero->activateShield();
    EXPECT_EQ(hero->multiplierValue(), 1);
    EXPECT_TRUE(hero->shieldActive());
}

// TakeDamage returns the health left, counting down from 3. Once the hero is dead, more damage or
// KillHero changes nothing until ResetHero starts a new life.
TEST_F(HeroTest, DamageStumblesSilentlyAndTheLastPointKillsOnce) {
    Swiftail* hero = LoadFlat();
    Settle();
    EXPECT_EQ(hero->TakeDamage(1), 2);
    EXPECT_GT(hero->_stumbleTime, 0.f);
    EXPECT_EQ(SoundCount("thud"), 0);
    EXPECT_EQ(hero->TakeDamage(1), 1);
    EXPECT_EQ(hero->TakeDamage(1), 0);
    EXPECT_FALSE(hero->gameObject().activeSelf());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hero->TakeDamage(1), 0) << "a dead hero takes no more damage";
    hero->KillHero();
    EXPECT_EQ(deaths, 1);
    // The hits also started stumbles, which switch hazard collisions off. Death must switch them
    // back on, since no frame is run to let the stumble time out.
    EXPECT_FALSE(HazardsIgnored());

    hero->ResetHero();
    EXPECT_EQ(hero->currentHealth, 3);
    EXPECT_TRUE(hero->body()->isKinematic());
    hero->gameObject().SetActive(true);
    hero->ResumePlay();
    // Health is already at its maximum of 3, so adding 5 leaves it there.
    EXPECT_EQ(hero->AddHealth(5), 3);
    EXPECT_EQ(hero->TakeDamage(3), 0);
    EXPECT_EQ(deaths, 2) << "one death per life";
}

TEST_F(HeroTest, PowerUpEndsWhenItsTimerRunsOut) {
    Swiftail* hero = LoadFlat();
    Frames(60);
    hero->startPowerUp();
    EXPECT_EQ(SoundCount("Power_UP_Swiftail"), 1);
    // The speed goes from 10 to 15 at once, before any frame is run, rather than building up at
    // the normal acceleration.
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 15.f);
    Frames(5);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 15.f);
    // The power-up lasts 10 s: after 495 frames, 9.9 s, some time is left, and after 501 it is
    // used up. Two more frames bring the speed back to its normal top of 10.
    Frames(490);
    EXPECT_GT(hero->_powerTime, 0.f);
    Frames(6);
    EXPECT_FLOAT_EQ(hero->_powerTime, 0.f);
    Frames(2);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 10.f);
}

// The hero object is shown again between the lives, and a shield started after that must still run
// out on time and turn collisions back on.
TEST_F(HeroTest, ShieldPickedUpInANewLifeStillRestoresCollisions) {
    Swiftail* hero = LoadFlat();
    Settle();
    hero->KillHero();
    hero->ResetHero();
    hero->gameObject().SetActive(true);
    hero->ResumePlay();
    hero->activateShield();
    EXPECT_TRUE(HazardsIgnored());
    Frames(130);
    EXPECT_FALSE(HazardsIgnored());
}

// The ground ends at x 3, so the hero runs off the edge and falls. It must count as below the
// camera as soon as it is under -5, and as lost downwards, not as left behind.
TEST_F(HeroTest, FallingIntoAGapTakesTheHeroBelowTheCamera) {
    Load({Camera(), Ground(-10, 3), Hero(0)});
    auto* hero = Find<Swiftail>("Hero");
    bool belowWhileVisible = false;
    int frames = 0;
    while (!hero->IsBelowCamera() && frames < 300) {
        // Sampled only while the hero does not yet count as below the camera, so it turns true if
        // the hero passes -5 unnoticed.
        belowWhileVisible |= hero->transform().position().y < -5.f;
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(hero->IsBelowCamera());
    EXPECT_FALSE(belowWhileVisible);
    EXPECT_LT(hero->transform().position().y, -5.f);
    EXPECT_FALSE(hero->IsBehindCamera());
}

} // namespace
} // namespace playtest
