/*
 * Runs the three heroes over a long floor and checks their speeds, sounds, positions and powers,
 * along with the trail and the costume picture. The tests drive a hero through injected taps and
 * holds or by starting its power directly, then step frames of 0.02 s and read the hero's fields
 * and the recorded sounds. Those sounds pile up during a test, so they are cleared before an
 * action whose sounds are counted. The Grapplo tests add a ceiling to flip to and a brick to smash
 * or stumble over.
 */
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/assets/Resources.h"
#include "gameplay/GameManager.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/heroes/Grapplo.h"
#include "gameplay/heroes/Skywren.h"
#include "gameplay/heroes/Swiftail.h"
#include "tests/gameplay/level/LevelFixture.h"

namespace leveltest {
namespace {

using engine::input::Input;

class HeroPowersTest : public LevelTest {
protected:
    static void Tap() { Input::InjectTap({960, 540}); }
    // `extra` comes by value, so writing the type into it leaves the caller's object alone; its
    // other entries, such as a StumbleTime, go on to Hero().
    static json HeroOf(const char* type, float x = 0, json extra = json::object()) {
        extra["type"] = type;
        json hero = Hero(x, extra);
        hero["children"].push_back({{"name", "Costume"}});
        // The wall-climbing hero presses on its floor at 25 units/s: a frictionless body runs on.
        hero["components"][1]["friction"] = 0;
        return hero;
    }
    // Needs an object with both a renderer and a collider, since neither lookup is checked for
    // null. Hidden objects may stay active with these two switched off, so finding the object is
    // not enough.
    static bool Shown(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go && go->GetComponent<engine::render::Renderer>()->enabled() &&
               go->GetComponent<engine::physics::Collider2D>()->enabled();
    }
};

TEST_F(HeroPowersTest, SwiftailRunsFasterWhilePoweredAndFallsBackAfter) {
    Load({Camera(), Ground(-50, 2000), HeroOf("Swiftail")});
    auto* hero = Find<Swiftail>("Hero");
    Frames(100);
    ASSERT_FLOAT_EQ(hero->_targetVelocity.x, 10.f);
    hero->startPowerUp();
    EXPECT_EQ(SoundCount("Power_UP_Swiftail"), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 15.f) << "at its boosted top speed at once";
    // With the frame before it this makes 491 frames, or 9.82 s, and the boost must still hold.
    // The 20 frames that follow reach 10.22 s, so the power has to end between those two times.
    Frames(490);  // 9.8 s more of power
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 15.f);
    Frames(20);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.x, 10.f);
}

TEST_F(HeroPowersTest, SkywrenRisesWhileHeldAndItsPowerShowsHiddenObjects) {
    json night = {{"name", "Night"}, {"position", {30, 3, 0}},
                  {"components", {{{"type", "SpriteRenderer"}}, {{"type", "BoxCollider2D"}}, {{"type", "NightObject"}}}}};
    Load({Camera(), Ground(-50, 2000), HeroOf("Skywren"), night});
    auto* hero = Find<Skywren>("Hero");
    Frames(10);
    EXPECT_FALSE(Shown("Night"));
    sounds.clear();
    Input::InjectHold({960, 540});
    Frames(30);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.y, 5.f);
    EXPECT_EQ(SoundCount("Jump"), 1) << "one flap as the hold begins";
    float top = 0;
    // The peak is taken over 4 s of holding, because the height at one chosen frame could fall
    // anywhere in the hover.
    for (int f = 0; f < 200; ++f) {
        Frames(1);
        top = std::max(top, hero->transform().position().y);
    }
    // Past MaxAltitude it coasts up under gravity, then climbs again each time it falls below.
    const float g = std::fabs(engine::physics::Physics2D::gravity().y);
    // A climb at 5 units/s that is left to gravity rises a further v²/(2g) = 25/(2g). With a g of
    // 10 that would be 1.25 units above the altitude of 5; the extra 0.1 allows for the frame
    // steps.
    EXPECT_GT(top, 5.f);
    EXPECT_LT(top, 5 + 25 / (2 * g) + 0.1f) << "hovers around its highest altitude";
    EXPECT_GT(hero->transform().position().y, 5 - 25 / (2 * g) - 0.5f);
    Input::InjectRelease();
    Frames(20);
    EXPECT_LT(hero->_targetVelocity.y, 0.f) << "glides down";

    hero->startPowerUp();
    EXPECT_EQ(SoundCount("Power_UP_Skywynt"), 1);
    EXPECT_TRUE(Shown("Night"));
    // 505 frames are 10.1 s, just beyond the length of the power.
    Frames(505);
    EXPECT_FALSE(Shown("Night")) << "hidden again when the power ends";
}

TEST_F(HeroPowersTest, SkywrenFliesLevelOnceLocked) {
    Load({Camera(), Ground(-50, 2000), HeroOf("Skywren")});
    auto* hero = Find<Skywren>("Hero");
    Input::InjectHold({960, 540});
    Frames(20);
    // The hold is never released here, so the level flight shows that the lock wins over input
    // that would otherwise lift the hero.
    hero->lockHero();
    const float y = hero->transform().position().y;
    Frames(50);
    EXPECT_NEAR(hero->transform().position().y, y, 1e-3f);
    EXPECT_FLOAT_EQ(hero->body()->gravityScale(), 0.f);
}

TEST_F(HeroPowersTest, TrailDriftsWithinAFifthOfAUnitBehindTheHero) {
    Load({Camera(), {{"name", "Trail"}, {"position", {0, 0, 0}},
                     {"components", {{{"type", "TrailRenderer"}}, {{"type", "TrailBobber"}}}}}});
    auto* trail = engine::GameObject::Find("Trail");
    auto* renderer = trail->GetComponent<engine::render::Renderer>();
    EXPECT_EQ(renderer->sortingOrder, -1);
    float lo = 0, hi = 0;
    for (int f = 0; f < 500; ++f) {
        Frames(1);
        const float y = trail->transform().localPosition().y;
        // A fatal check, so the loop stops at the first frame out of range and names it instead of
        // reporting hundreds.
        ASSERT_LE(std::fabs(y), 0.2f) << f;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // The bound in the loop would also pass for a trail that never moves; these two ask for real
    // drift on both sides.
    EXPECT_LT(lo, -0.1f) << "it drifts both ways";
    EXPECT_GT(hi, 0.1f);
}

TEST_F(HeroPowersTest, CostumeFollowsTheSelectedHero) {
    UsePicture("heroes/swiftail");
    UsePicture("heroes/skywren");
    UsePicture("heroes/grapplo");
    // The selected hero is static and outlives the scene, so it is put back at the end for the
    // tests that run later.
    const GameCharacter saved = GameManager::userSelectedCharacter;
    struct Case { GameCharacter hero; const char* picture; };
    for (Case c : {Case{GameCharacter::SWIFTAIL, "heroes/swiftail"}, Case{GameCharacter::SKYWYN, "heroes/skywren"},
                   Case{GameCharacter::GRAPPO, "heroes/grapplo"}}) {
        // Set before the scene loads, so that the costume component finds the choice already made
        // when it starts.
        GameManager::userSelectedCharacter = c.hero;
        Load({Camera(), {{"name", "Dress"},
                         {"components", {{{"type", "SpriteRenderer"}},
                                         {{"type", "CharacterCostumeChanger"}, {"costumeSwiftail", "heroes/swiftail"},
                                          {"costumeSkywyn", "heroes/skywren"}, {"costumeGrappo", "heroes/grapplo"}}}}}});
        EXPECT_EQ(Find<engine::render::SpriteRenderer>("Dress")->sprite,
                  engine::assets::Resources::Load<engine::render::Sprite>(c.picture)) << c.picture;
    }
    GameManager::userSelectedCharacter = saved;
}

class GrapploTest : public HeroPowersTest {
protected:
    static json Ceiling(float x0, float x1, float bottom) {
        // Box() takes a centre and a size. A bottom of 4 with a height of 1 gives a centre at 4.5,
        // and a hero with a half height of 0.5 then rests at 3.5.
        return Box("Ceiling", (x0 + x1) / 2, bottom + 0.5f, x1 - x0, 1);
    }
    static json Brick(float x) {
        // Centred at height 1 and 2 units tall, the brick stands on the floor at 0. At x 8 its
        // width of 1 spans 7.5 to 8.5.
        json brick = Box("Brick", x, 1, 1, 2, "Ground", false, "Object");
        brick["components"].push_back({{"type", "DestructableObject"}, {"Type", "BRICK"}});
        brick["children"] = {{{"name", "BrickCoin"}, {"tag", "Coin"}, {"position", {0, 0, 0}}}};
        return brick;
    }
};

TEST_F(GrapploTest, TapFlipsToTheCeilingAndBack) {
    Load({FollowCamera("CameraFollow"), Ground(-50, 2000), Ceiling(-50, 2000, 4), HeroOf("Grapplo")});
    auto* hero = Find<Grapplo>("Hero");
    EXPECT_FALSE(Find<CameraFollow>("Main Camera")->_followVertical) << "the camera keeps the hero's screen height";
    Frames(20);
    // The flip is tested from the ground, so the hero must have landed before the tap.
    ASSERT_TRUE(hero->_isGrounded);
    sounds.clear();
    Tap();
    Frames(3);
    EXPECT_FALSE(hero->_isBottom);
    // The hero is turned over by a negative y scale, so it stands upside down on the ceiling.
    EXPECT_FLOAT_EQ(hero->transform().localScale().y, -1.f);
    EXPECT_FLOAT_EQ(hero->_targetVelocity.y, 25.f);
    EXPECT_EQ(SoundCount("Jump"), 1);
    Frames(30);
    EXPECT_NEAR(hero->transform().position().y, 3.5f, 0.1f) << "stays on the ceiling";
    Tap();
    Frames(30);
    EXPECT_TRUE(hero->_isBottom);
    EXPECT_NEAR(hero->transform().position().y, 0.5f, 0.1f);
}

// With no ceiling within reach a flip would carry the hero up and off the screen for ever:
// the tap does nothing there, and under a ceiling further on it flips again.
TEST_F(GrapploTest, TapWithNothingToFlipToLeavesTheHeroOnItsFloor) {
    Load({FollowCamera("CameraFollow"), Ground(-50, 2000), Ceiling(30, 2000, 4), HeroOf("Grapplo")});
    auto* hero = Find<Grapplo>("Hero");
    Frames(20);
    ASSERT_TRUE(hero->_isGrounded);
    // Keeps the set-up honest: below x 20 the hero is at least 10 units short of the ceiling,
    // which begins at 30.
    ASSERT_LT(hero->transform().position().x, 20.f);
    sounds.clear();
    Tap();
    Frames(30);
    EXPECT_TRUE(hero->_isBottom);
    EXPECT_FLOAT_EQ(hero->transform().localScale().y, 1.f);
    EXPECT_NEAR(hero->transform().position().y, 0.5f, 0.1f);
    EXPECT_EQ(SoundCount("Jump"), 0);
    while (hero->transform().position().x < 32) Frames(1);
    Tap();
    Frames(30);
    EXPECT_FALSE(hero->_isBottom);
    EXPECT_NEAR(hero->transform().position().y, 3.5f, 0.1f);
}

TEST_F(GrapploTest, PoweredItSmashesABrickAndUncoversItsCoinsUnpoweredItStumbles) {
    for (bool powered : {true, false}) {
        // A stumble long enough to be back at the obstacle while still stumbling: one thud.
        Load({Camera(), Ground(-50, 2000), HeroOf("Grapplo", 0, {{"StumbleTime", 1.5}}), Brick(8)});
        auto* hero = Find<Grapplo>("Hero");
        EXPECT_EQ(engine::GameObject::Find("BrickCoin"), nullptr) << "the coin waits inside";
        if (powered) hero->startPowerUp();
        sounds.clear();
        Frames(250);
        EXPECT_GT(hero->transform().position().x, 9.f) << powered;
        // Find must still reach the brick after it is smashed: smashing switches off the collider
        // and leaves the object active.
        auto* brick = engine::GameObject::Find("Brick")->GetComponent<engine::physics::Collider2D>();
        EXPECT_EQ(SoundCount("Grapplo_destruct_brick"), powered ? 1 : 0);
        EXPECT_EQ(SoundCount("thud"), powered ? 0 : 1);
        EXPECT_EQ(brick->enabled(), !powered);
        // Find passes over inactive objects, so a hit means that the coin has been switched on.
        EXPECT_EQ(engine::GameObject::Find("BrickCoin") != nullptr, powered);
    }
}

} // namespace
} // namespace leveltest
