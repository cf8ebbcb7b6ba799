/*
 * Runs the game's shipped templates in small generated levels and checks that they animate and
 * draw as the player should see them. Load writes a scene around the subject, loads it and returns
 * the subject; the tests then step the world, drive an animator or component, and step again.
 * Results are judged in three ways: the animator's state name, a Look taken from one sprite
 * renderer, and pixel differences between software-rendered frames. Most of the state involved is
 * global (project settings, events, random seed, static game data), so the fixture sets it up
 * before each test and puts settings, events and data back afterwards.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/GameManager.h"
#include "engine/ui/Image.h"
#include "gameplay/heroes/GrapploTwo.h"
#include "gameplay/heroes/HeroController.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/level/CollectableObject.h"
#include "gameplay/objects/DestructableObject.h"
#include "gameplay/heroes/PowerOverlay.h"
#include "gameplay/ui/EndLevelPane.h"
#include "gameplay/ui/HealthHUD.h"
#include "gameplay/ui/ScoreHUD.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "support/EngineTest.h"

namespace levelplay {
namespace {

namespace fs = std::filesystem;
using engine::anim::Animator;
using nlohmann::json;

// What a player sees of one object: whether it is drawn, its picture, colour and pose.
struct Look {
    bool drawn = false;
    // Sprites are compared by address, not by pixels: two frames of an animation differ here when
    // they are separate sprite objects, even if they look alike.
    const void* sprite = nullptr;
    engine::Color color;
    engine::Vector3 position, scale, angles;
    bool operator==(const Look& o) const {
        // Poses get a tolerance of 1e-4 so that float noise in the transform chain does not count
        // as a change, whereas colour channels must match exactly, so even a slight fade makes two
        // looks differ.
        auto same = [](engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude() < 1e-4f; };
        return drawn == o.drawn && sprite == o.sprite && color.r == o.color.r && color.g == o.color.g &&
               color.b == o.color.b && color.a == o.color.a && same(position, o.position) && same(scale, o.scale) &&
               same(angles, o.angles);
    }
};

// Takes a snapshot of values rather than keeping references, so a Look read before a Step can be
// compared with one read after it. An object without a sprite renderer still gives a Look: not
// drawn, no sprite, default colour, and its real pose.
Look LookOf(engine::GameObject& go) {
    Look l;
    auto* r = go.GetComponent<engine::render::SpriteRenderer>();
    // All four conditions are needed: an object can be active with its renderer switched off, or
    // have an enabled renderer with no sprite, and nothing would be seen. activeInHierarchy also
    // catches a parent that is switched off.
    l.drawn = go.activeInHierarchy() && r && r->enabled() && r->sprite;
    if (r) {
        l.sprite = r->sprite.get();
        l.color = r->color;
    }
    l.position = go.transform().position();
    // lossyScale includes the parents' scale, so an animation that squashes or flips a parent also
    // shows in the child's look.
    l.scale = go.transform().lossyScale();
    l.angles = go.transform().eulerAngles();
    return l;
}

struct LookCase {
    // Becomes the test's name suffix, so it must be unique in the suite and use only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    const char* path;  // the shipped template
    // Runs once, in the second of the two runs only, after the level has been stepped three times.
    // It is handed the subject's own animator, from which it can reach the other components on
    // that object.
    std::function<void(Animator&)> act;  // what the game's code sets
    // Indexes the animator's layers: state and weight are both read from this one. The cases below
    // use 0 for the states of the body and 1 for the power glow.
    int layer;
    const char* state;  // where the animator goes
    const char* look;   // the drawn child ("" the object itself)
    // Counted in steps of 0.02 seconds, so 5 frames is 0.1 s. It must be long enough for the
    // transition to finish and short enough that the state has not already moved on.
    int frames;         // frames after the change before looking
};

// Each animated template placed in a small level of shipped templates: the parameter its
// component sets moves its animator to the named state and changes what is drawn.
class TemplateAnimationTest : public testsupport::EngineTest, public ::testing::WithParamInterface<LookCase> {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines below use dir and world, which are
        // inherited from it.
        EngineTest::SetUp();
        fs::create_directories(dir / "assets" / "scenes");
        // The scenes folder is a real one in the test's directory, so generated levels never land
        // among the game's assets, while Resources is a link, so the templates read are the
        // shipped ones and not copies.
        fs::create_directory_symlink(fs::path(GAME_ASSETS_DIR) / "Resources", dir / "assets" / "Resources");
        // Copied before Load overwrites the shared settings object; TearDown writes this copy
        // back, so later tests do not inherit the game's settings.
        saved_ = engine::ProjectSettings::Get();
        engine::ProjectSettings::Get().Load(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json");
        // Matches the 0.02 frame time that every Step call here uses, so the physics rate and the
        // frame rate stay in line and frame counts can be read as time: 50 frames are one second.
        world->time().fixedDeltaTime = 0.02;
        EventManager::ClearAll();
        DataManager::ResetForTests();
        CoinManager::ResetCoins();
        // A fixed seed makes random choices repeat from run to run. Tests that compare two
        // separate loads seed again before each load, since the first one uses up random numbers.
        engine::Random::InitState(7);
    }
    void TearDown() override {
        EventManager::ClearAll();
        EngineTest::TearDown();
        DataManager::ResetForTests();
        // Done after the base tear-down, so the world is taken down while the settings it ran with
        // are still in force.
        engine::ProjectSettings::Get() = saved_;
    }
    // Builds one scene entry for a template at depth 0. The active flag is written out for each
    // placed object, rather than left to what the template says.
    static json Place(const std::string& path, const std::string& name, float x, float y) {
        return {{"template", path}, {"name", name}, {"position", {x, y, 0}}, {"active", true}};
    }
    // Builds a level around one template and returns the object named Subject, or null if the
    // scene does not load, so callers assert on the result first. The height y applies only to
    // subjects that are not heroes; a hero is always placed at (0, 0.5).
    engine::GameObject* Load(const std::string& path, float y = 3, const json& extra = json::array()) {
        // A prefix test: rfind with start 0 can match only at the beginning. "Prefabs/HeroGrapplo"
        // gives true, "Prefabs/Robot" gives false.
        const bool hero = path.rfind("Prefabs/Hero", 0) == 0;
        // The level needs exactly one hero. If the subject is one, it takes the hero's place;
        // otherwise a Swiftail runs as "Hero". The ground is 120 wide and centred on x = 40, so it
        // reaches from -20 to 100 and carries both the start at 0 and the stage end at 95. It is 4
        // high with an offset of -2, which puts its top at y = 0.
        json objects = json::array(
            {{{"name", "GameManager"}, {"components", json::array({{{"type", "GameManager"}}})}},
             Place("Prefabs/LevelController", "GameController", 0, 0),
             {{"template", "Prefabs/Ground"}, {"name", "Ground"}, {"position", {40, 0, 0}},
              {"components", json::array({{{"type", "BoxCollider2D"}, {"size", {120, 4}}, {"offset", {0, -2}}},
                                          {{"type", "SpriteRenderer"}, {"size", {120, 4}}}})}},
             Place(hero ? path : "Prefabs/HeroSwiftail", hero ? "Subject" : "Hero", 0, 0.5f),
             Place("Prefabs/StageEnd", "StageEndSensor", 95, 0)});
        // Thirty units ahead of the hero, so the subject can be watched for a while before the
        // hero gets near it.
        if (!hero) objects.push_back(Place(path, "Subject", 30, y));
        for (const json& o : extra) objects.push_back(o);
        // Each call writes the scene under the same name, so a test that loads several templates
        // replaces the level each time. Pointers taken from the previous level must not be used
        // after this.
        WriteScene("looks", json{{"objects", objects}});
        if (!engine::scene::SceneManager::LoadSceneNow("looks")) return nullptr;
        return engine::GameObject::Find("Subject");
    }
    engine::ProjectSettings saved_;
};

// The frame as the player would see it around the subject: the main camera is put over it and
// the software renderer draws the screen at a quarter size (27 pixels a unit); the box kept is
// three units each way of the subject's origin.
struct Shot {
    std::string state;
    float weight = 0;
    engine::platform::RgbaImage frame;
};

// The half box is 3 units times 27 pixels, which is 81, so a box is 162 pixels on each side. It
// must fit in the 270 pixel height: rows 54 to 215 are read.
constexpr int kShotWidth = 480, kShotHeight = 270, kBoxHalf = 81;

// Returns an empty image when there is no main camera or rendering fails. Comparing two such boxes
// gives 0 changed pixels and comparing one with a real box gives -1, so the callers' minimum
// counts fail in both cases.
engine::platform::RgbaImage FrameAround(engine::World& world, engine::Vector3 at) {
    engine::platform::RgbaImage box;
    auto* camera = engine::render::Camera::main();
    if (!camera) return box;
    engine::Vector3 eye = camera->transform().position();
    // Only x and y are moved; z is kept so the camera stays at its distance in front of the scene.
    // The camera is not put back, so anything that depends on where the game had placed it must be
    // checked before this call.
    camera->transform().SetPosition({at.x, at.y, eye.z});
    auto image = world.GetSubsystem<engine::render::RenderSystem>().RenderToImage(kShotWidth, kShotHeight);
    if (!image) return box;
    box.width = box.height = 2 * kBoxHalf;
    for (int y = 0; y < box.height; ++y) {
        // Finds the first byte of a box row in the full picture, at four bytes a pixel. For y = 0
        // that is row 135 - 81 = 54 and column 240 - 81 = 159, so the offset is (54 * 480 + 159) *
        // 4 = 104316.
        const auto* row = &image->pixels[(size_t(kShotHeight / 2 - kBoxHalf + y) * kShotWidth + kShotWidth / 2 - kBoxHalf) * 4];
        box.pixels.insert(box.pixels.end(), row, row + size_t(box.width) * 4);
    }
    return box;
}

// Pixels whose colour differs clearly between two boxes of the same size.
int ChangedPixels(const engine::platform::RgbaImage& a, const engine::platform::RgbaImage& b) {
    // A negative count can never reach a caller's minimum, so boxes of different sizes make the
    // check fail instead of reading past the shorter one.
    if (a.pixels.size() != b.pixels.size()) return -1;
    int changed = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        int most = 0;
        // Takes the largest difference among red, green and blue and leaves alpha out. From (100,
        // 100, 100) to (110, 100, 140) it is 40, which counts; a change of 32 or less in every
        // channel does not, which keeps faint shading differences out of the total.
        for (size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int(a.pixels[i + k]) - int(b.pixels[i + k])));
        changed += most > 32;
    }
    return changed;
}

// The case run twice from the same seed for the same frames, once without the change: whatever
// differs between the two drawn frames is the change's doing, not the idle loop's.
TEST_P(TemplateAnimationTest, ThePartsParameterChangesStateAndLook) {
    const LookCase& c = GetParam();
    Shot shots[2];
    // Run 0 is the baseline and run 1 performs the action. Everything else, including seed, level
    // and number of steps, must stay the same in both, or the final pixel comparison would measure
    // that difference as well.
    for (int acted = 0; acted < 2; ++acted) {
        engine::Random::InitState(7);
        engine::GameObject* subject = Load(c.path);
        ASSERT_NE(subject, nullptr);
        // Lets the components start and the animator settle into its first state before anything
        // is read or changed.
        Step(3, 0.02);
        auto* animator = subject->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_TRUE(animator->controller);
        engine::Transform* lookAt = *c.look ? subject->transform().Find(c.look) : &subject->transform();
        ASSERT_NE(lookAt, nullptr);
        const Look before = LookOf(lookAt->gameObject());
        if (acted) c.act(*animator);
        Step(c.frames, 0.02);
        shots[acted].state = animator->GetCurrentAnimatorStateInfo(c.layer).name;
        shots[acted].weight = animator->GetLayerWeight(c.layer);
        // Checked only in the acted run, because the baseline makes no promise about its look: an
        // idle loop may or may not have changed it.
        if (acted) {
            EXPECT_FALSE(LookOf(lookAt->gameObject()) == before);
        }
        // Each frame is centred on where the subject is in that run, so if the action moves the
        // subject, the picture follows it.
        shots[acted].frame = FrameAround(*world, subject->transform().position());
        ASSERT_GT(shots[acted].frame.width, 0);
    }
    // A layer that rests in its state until its weight is raised counts as moved there.
    EXPECT_TRUE(shots[0].state != c.state || shots[0].weight == 0) << shots[0].state;
    // The acted run must end in the named state on a layer with weight above zero; a layer at zero
    // weight would have the right state yet add nothing to the picture.
    EXPECT_EQ(shots[1].state, c.state);
    EXPECT_GT(shots[1].weight, 0);
    EXPECT_GE(ChangedPixels(shots[0].frame, shots[1].frame), 20);
    // The log covers both runs, so a sprite missing from a clip or a complaint from an animator
    // fails the case even when the state and the pixels come out right.
    EXPECT_FALSE(log->Contains("Animation: missing sprite"));
    EXPECT_FALSE(log->Contains("Animator on"));
}

void Trigger(Animator& a, const char* name) { a.SetTrigger(name); }
// The rows dereference the result directly, so it is meant only for hero templates, whose
// HeroController sits on the same object as the animator.
HeroController* HeroOf(Animator& a) { return a.gameObject().GetComponent<HeroController>(); }

// Rows act at the highest level that is practical: many call the component's own method, such as
// startPowerUp or DestroyObject, so the link from component to animator is tested too, while
// others set the animator's parameter directly. The Splat row first plays "Wobble" so that the
// trigger is taken from that state. The lambda at the end turns each row's name into the test
// name, giving for example
// Shipped/TemplateAnimationTest.ThePartsParameterChangesStateAndLook/CoinCollected.
INSTANTIATE_TEST_SUITE_P(Shipped, TemplateAnimationTest, ::testing::Values(
    LookCase{"SwiftailJumps", "Prefabs/HeroSwiftail", [](Animator& a) { a.SetTrigger("jump"); }, 0, "Jump", "Costume", 5},
    LookCase{"SwiftailStumbles", "Prefabs/HeroSwiftail", [](Animator& a) { HeroOf(a)->StumbleCharacter(false); }, 0, "Stumble", "Costume", 4},
    LookCase{"SwiftailPowered", "Prefabs/HeroSwiftail", [](Animator& a) { HeroOf(a)->startPowerUp(); }, 1, "Burst", "PowerGlow", 2},
    LookCase{"SkywrenStumbles", "Prefabs/HeroSkywren", [](Animator& a) { HeroOf(a)->StumbleCharacter(false); }, 0, "Stumble", "Costume", 4},
    LookCase{"SkywrenPowered", "Prefabs/HeroSkywren", [](Animator& a) { HeroOf(a)->startPowerUp(); }, 1, "Glow", "PowerGlow", 2},
    LookCase{"GrapploStumbles", "Prefabs/HeroGrapplo", [](Animator& a) { HeroOf(a)->StumbleCharacter(false); }, 0, "Stumble", "Costume", 4},
    LookCase{"GrapploTwoStumbles", "Prefabs/HeroGrapploTwo", [](Animator& a) { HeroOf(a)->StumbleCharacter(false); }, 0, "Stumble", "Costume", 4},
    LookCase{"GrapploTwoJumps", "Prefabs/HeroGrapploTwo", [](Animator& a) { a.gameObject().GetComponent<GrapploTwo>()->_triggerJump = true; }, 0, "Jump", "Costume", 5},
    LookCase{"GrapploTwoPowered", "Prefabs/HeroGrapploTwo", [](Animator& a) { HeroOf(a)->startPowerUp(); }, 1, "Glow", "PowerGlow", 2},
    LookCase{"GrapploPowered", "Prefabs/HeroGrapplo", [](Animator& a) { HeroOf(a)->startPowerUp(); }, 1, "Glow", "PowerGlow", 2},
    LookCase{"CoinCollected", "Prefabs/Coin", [](Animator& a) { a.gameObject().GetComponent<CollectableObject>()->triggerCollectableAnimation(); }, 0, "Collect", "", 5},
    LookCase{"AmuletCollected", "Prefabs/Amulet", [](Animator& a) { a.gameObject().GetComponent<CollectableObject>()->triggerCollectableAnimation(); }, 0, "Collect", "", 5},
    LookCase{"ShieldCollected", "Prefabs/Shield", [](Animator& a) { a.gameObject().GetComponent<CollectableObject>()->triggerCollectableAnimation(); }, 0, "Collect", "", 5},
    LookCase{"MagnetCollected", "Prefabs/Magnet", [](Animator& a) { a.gameObject().GetComponent<CollectableObject>()->triggerCollectableAnimation(); }, 0, "Collect", "", 5},
    LookCase{"PowerUpCollected", "Prefabs/PowerUp", [](Animator& a) { a.gameObject().GetComponent<CollectableObject>()->triggerCollectableAnimation(); }, 0, "Collect", "", 5},
    LookCase{"TimesTwoCollected", "Prefabs/Multiplier2", [](Animator& a) { a.gameObject().GetComponent<CollectableObject>()->triggerCollectableAnimation(); }, 0, "Collect", "", 5},
    LookCase{"TimesFourCollected", "Prefabs/Multiplier4", [](Animator& a) { a.gameObject().GetComponent<CollectableObject>()->triggerCollectableAnimation(); }, 0, "Collect", "", 5},
    LookCase{"BrickSmashed", "Prefabs/Brick", [](Animator& a) { a.gameObject().GetComponent<DestructableObject>()->DestroyObject(); }, 0, "Destroyed", "Body", 4},
    LookCase{"MetalSmashed", "Prefabs/Metal", [](Animator& a) { a.gameObject().GetComponent<DestructableObject>()->DestroyObject(); }, 0, "Destroyed", "Body", 4},
    LookCase{"SpikesHit", "Prefabs/Spikes", [](Animator& a) { Trigger(a, "collide"); }, 0, "Collide", "", 3},
    LookCase{"MothHit", "Prefabs/Moth", [](Animator& a) { Trigger(a, "collide"); }, 0, "Collide", "", 3},
    LookCase{"GreenCloudHit", "Prefabs/GreenCloud", [](Animator& a) { Trigger(a, "collide"); }, 0, "Collide", "", 3},
    LookCase{"SpoutHit", "Prefabs/Spout", [](Animator& a) { Trigger(a, "collide"); }, 0, "Collide", "", 3},
    LookCase{"SplatHit", "Prefabs/Splat", [](Animator& a) { a.Play("Wobble"); Trigger(a, "collide"); }, 0, "Collide", "", 3},
    LookCase{"ProjectileHit", "Prefabs/Projectile", [](Animator& a) { Trigger(a, "collide"); }, 0, "Collide", "", 3},
    LookCase{"DuskletJumps", "Prefabs/Dusklet", [](Animator& a) { a.SetBool("isJumping", true); }, 0, "Jump", "Costume", 5},
    LookCase{"RobotSinks", "Prefabs/Robot", [](Animator& a) { a.SetBool("IsRaising", true); }, 0, "Sinking", "Body", 8},
    LookCase{"StormCloudFlashes", "Prefabs/StormCloud", [](Animator& a) { a.SetBool("flash", true); }, 0, "Flash", "", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The cloud's lightning is its own animator, struck by its own trigger; a smashed brick is
// no longer drawn once its pieces have flown; the two-headed villain has a picture per head.
class TemplateLooksTest : public TemplateAnimationTest {};

TEST_F(TemplateLooksTest, LightningStrikesAndASmashedBrickVanishes) {
    engine::GameObject* cloud = Load("Prefabs/StormCloud");
    ASSERT_NE(cloud, nullptr);
    Step(2, 0.02);
    engine::Transform* lightning = cloud->transform().Find("Lightning");
    ASSERT_NE(lightning, nullptr);
    engine::GameObject& bolt = lightning->Find("Bolt")->gameObject();
    EXPECT_FALSE(LookOf(bolt).drawn);
    // The trigger goes to the Lightning child's animator and not to the cloud's; the cloud's own
    // "flash" is a bool, covered by the StormCloudFlashes row.
    lightning->gameObject().GetComponent<Animator>()->SetTrigger("flash");
    Step(2, 0.02);
    EXPECT_TRUE(LookOf(bolt).drawn);
    Step(30, 0.02);
    // By now 32 steps, or 0.64 s, have passed since the trigger, and the bolt must have gone out
    // without being told to.
    EXPECT_FALSE(LookOf(bolt).drawn);

    engine::GameObject* brick = Load("Prefabs/Brick");
    ASSERT_NE(brick, nullptr);
    Step(2, 0.02);
    engine::GameObject& body = brick->transform().Find("Body")->gameObject();
    EXPECT_TRUE(LookOf(body).drawn);
    brick->GetComponent<Animator>()->SetTrigger("destroy");
    Step(30, 0.02);
    EXPECT_FALSE(LookOf(body).drawn);
    // Looks again 1.2 s later, so a brick that came back after its animation, for instance by
    // returning to an idle state, would be caught.
    Step(60, 0.02);
    EXPECT_FALSE(LookOf(body).drawn);
}

TEST_F(TemplateLooksTest, TheTwoHeadedVillainDrawsEachHead) {
    engine::GameObject* villain = Load("Prefabs/VillainGizmund");
    ASSERT_NE(villain, nullptr);
    Step(2, 0.02);
    auto* head1 = villain->transform().Find("Head1")->gameObject().GetComponent<engine::render::SpriteRenderer>();
    auto* head2 = villain->transform().Find("Head2")->gameObject().GetComponent<engine::render::SpriteRenderer>();
    ASSERT_TRUE(head1 && head2);
    ASSERT_TRUE(head1->sprite && head2->sprite);
    EXPECT_NE(head1->sprite.get(), head2->sprite.get());
    // The two flags must differ, so exactly one of the heads is switched on at this point,
    // although both have their pictures ready.
    EXPECT_NE(head1->gameObject().activeSelf(), head2->gameObject().activeSelf());
}

// A hit hazard shows its hit and, when the hero is put back, its component's reset returns it
// to its first look.
TEST_F(TemplateLooksTest, HitHazardsResetWhenTheHeroComesBack) {
    struct Case { const char* path; const char* idle; };
    for (const Case c : {Case{"Prefabs/Spikes", "Idle"}, Case{"Prefabs/Moth", "Flap"}, Case{"Prefabs/GreenCloud", "Drift"},
                         Case{"Prefabs/Spout", "Gush"}, Case{"Prefabs/Dusklet", "Run"}}) {
        SCOPED_TRACE(c.path);
        engine::GameObject* hazard = Load(c.path);
        ASSERT_NE(hazard, nullptr);
        Step(3, 0.02);
        // Uses the gameplay code's own search for the animator instead of GetComponent, then casts
        // the result to the engine's type in order to read state names. A failed cast gives null
        // and stops the test.
        auto* animator = dynamic_cast<Animator*>(gameplay::FindAnimator(*hazard));
        ASSERT_NE(animator, nullptr);
        animator->SetTrigger("collide");
        Step(2, 0.02);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Collide");
        // The hero has not died here: the event is raised by hand, so the test covers just the
        // hazard's reaction to it. The hazard has to be seen in "Collide" first, or being in its
        // idle state afterwards would prove nothing.
        EventManager::TriggerEvent(GameEvent::HERO_SPAWNED);
        Step(4, 0.02);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, c.idle);
    }
}

// The sticky-jump hero shows its jump only in a normal jump: shot up to a sticky surface it
// runs along it upside down with its run look, and looks airborne again once it lets go.
TEST_F(TemplateLooksTest, TheStickyJumpHeroRunsUpsideDownOnTheSurface) {
    // The 3 is there only to reach the third argument, since the height is ignored for a hero. The
    // surface is placed ahead of and above the start, at (5, 3.5), so the hero runs towards it.
    engine::GameObject* hero = Load("Prefabs/HeroGrapploTwo", 3, json::array({Place("Prefabs/StickySurface", "Sticky", 5, 3.5f)}));
    ASSERT_NE(hero, nullptr);
    Step(10, 0.02);
    auto* grapplo = hero->GetComponent<GrapploTwo>();
    auto* animator = hero->GetComponent<Animator>();
    ASSERT_TRUE(grapplo && animator);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Run");
    engine::input::Input::InjectTap({960, 540});
    // Waits for the attachment itself instead of a fixed number of frames, with a limit of 40
    // steps (0.8 s) so that a jump that misses ends in the assertion below and not in an endless
    // loop.
    for (int i = 0; i < 40 && !grapplo->_isStickyAttached; ++i) Step(1, 0.02);
    ASSERT_TRUE(grapplo->_isStickyAttached);
    Step(10, 0.02);
    ASSERT_TRUE(grapplo->_isStickyJump);
    // A negative vertical scale is how the hero is turned upside down, and the jump bool must stay
    // false meanwhile, even though _isStickyJump is true, for the run look to hold.
    EXPECT_LT(hero->transform().lossyScale().y, 0);
    EXPECT_FALSE(animator->GetBool("isJumping"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Run");
    engine::input::Input::InjectTap({960, 540});  // lets go
    for (int i = 0; i < 10 && grapplo->_isStickyJump; ++i) Step(1, 0.02);
    ASSERT_FALSE(grapplo->_isStickyJump);
    // A few more steps after letting go give the component time to set the jump bool and the
    // animator time to follow it.
    Step(3, 0.02);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Jump");
}

// A powered hero leaves its trail behind it: the frame with the trail's renderer switched off
// differs there from the frame as drawn.
TEST_F(TemplateLooksTest, PoweredHeroesDrawTheirTrail) {
    for (const char* path : {"Prefabs/HeroSwiftail", "Prefabs/HeroSkywren", "Prefabs/HeroGrapplo", "Prefabs/HeroGrapploTwo"}) {
        SCOPED_TRACE(path);
        engine::GameObject* hero = Load(path);
        ASSERT_NE(hero, nullptr);
        Step(20, 0.02);
        auto* controller = hero->GetComponent<HeroController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(controller->_trailObject.get(), nullptr);
        // The trail must be off before the power-up; otherwise finding it active later would not
        // show that startPowerUp had switched it on.
        EXPECT_FALSE(controller->_trailObject->activeInHierarchy());
        controller->startPowerUp();
        Step(15, 0.02);
        ASSERT_TRUE(controller->_trailObject->activeInHierarchy());
        auto* trail = controller->_trailObject->GetComponent<engine::render::Renderer>();
        ASSERT_NE(trail, nullptr);
        // The box reaches 3 units each way, so centring it 1.5 behind the hero shows from 4.5
        // units behind to 1.5 ahead, mostly trail.
        const engine::Vector3 behind = hero->transform().position() - engine::Vector3{1.5f, 0, 0};
        const auto drawn = FrameAround(*world, behind);
        // The world is not stepped between the two renders, so hero, ground and background are the
        // same in both and the trail is all that can differ.
        trail->set_enabled(false);
        EXPECT_GE(ChangedPixels(drawn, FrameAround(*world, behind)), 100);
    }
}

// The hint over a pick-up never picked up bobs while it waits.
TEST_F(TemplateLooksTest, TheHintBobs) {
    engine::GameObject* hint = Load("Prefabs/PickUpHint");
    ASSERT_NE(hint, nullptr);
    Step(1, 0.02);
    const auto low = FrameAround(*world, hint->transform().position());
    // Half a second later the hint should be at another point of its bob. No input or event is
    // given, so the motion has to come from its own idle animation.
    Step(25, 0.02);
    EXPECT_GE(ChangedPixels(low, FrameAround(*world, hint->transform().position())), 20);
}

// An overlay pulses in the last second of its time, from its own component's clock.
TEST_F(TemplateLooksTest, OverlaysPulseInTheirLastSecond) {
    for (const char* path : {"Prefabs/OverlayShield", "Prefabs/OverlayMagnet", "Prefabs/OverlayX2", "Prefabs/OverlayX4"}) {
        SCOPED_TRACE(path);
        engine::GameObject* overlay = Load(path);
        ASSERT_NE(overlay, nullptr);
        auto* component = overlay->GetComponent<PowerOverlay>();
        ASSERT_NE(component, nullptr);
        component->ActivateOverlay();
        Step(5, 0.02);
        auto* animator = overlay->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "On");
        const Look steady = LookOf(*overlay);
        // Steps to just inside the last second. With an activeDuration of 10 this is 9.1 / 0.02,
        // about 455 steps; with the 5 already taken, about 9.2 s have passed and 0.8 s remain.
        // Going much further would risk the overlay ending before its state is read.
        Step(static_cast<int>((component->activeDuration - 0.9f) / 0.02f), 0.02);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Pulse");
        EXPECT_FALSE(LookOf(*overlay) == steady);
    }
}

// The ground runners show their jump while they are in the air (their component sets the
// bool from the ground probe) and run again once they land.
TEST_F(TemplateLooksTest, VillainsLookAirborneUntilTheyLand) {
    struct Case { const char* path; const char* run; };
    for (const Case c : {Case{"Prefabs/VillainDuskfang", "Run"}, Case{"Prefabs/VillainWolf", "Run"},
                         Case{"Prefabs/VillainRollcrag", "Roll"}}) {
        SCOPED_TRACE(c.path);
        engine::GameObject* villain = Load(c.path, 4);
        ASSERT_NE(villain, nullptr);
        Step(5, 0.02);
        auto* animator = villain->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // Tests for a name that begins with "Jump", so a villain may have several jump states with
        // different endings.
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name.rfind("Jump", 0), 0u);
        engine::GameObject& costume = villain->transform().Find("Costume")->gameObject();
        const Look air = LookOf(costume);
        // Stops as soon as the run state appears and gives up after 120 steps, or 2.4 s, which has
        // to cover the fall from a height of 4.
        for (int i = 0; i < 120 && animator->GetCurrentAnimatorStateInfo(0).name != c.run; ++i) Step(1, 0.02);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, c.run);
        EXPECT_FALSE(LookOf(costume) == air);
    }
}

// A hero that dies is switched off at once (it cannot die twice) while its death look plays
// where it died, kept within the picture when it dropped out of the bottom; the respawn hides
// the look and brings the hero back. The frame is compared with one where the hero has no look.
TEST_F(TemplateLooksTest, EachHeroDiesInSightAndComesBack) {
    struct Case { const char* path; bool drop; };
    for (const Case c : {Case{"Prefabs/HeroSwiftail", false}, Case{"Prefabs/HeroSkywren", false},
                         Case{"Prefabs/HeroGrapplo", false}, Case{"Prefabs/HeroGrapploTwo", false},
                         Case{"Prefabs/HeroSwiftail", true}}) {
        SCOPED_TRACE(std::string(c.path) + (c.drop ? " dropped" : ""));
        engine::platform::RgbaImage frames[2];
        for (int withLook = 0; withLook < 2; ++withLook) {
            engine::Random::InitState(7);
            engine::GameObject* hero = Load(c.path);
            ASSERT_NE(hero, nullptr);
            int deaths = 0;
            // The handler holds a reference to a counter that lives for one pass of the loop, so
            // it is removed at the end of the pass, before the counter goes out of scope.
            const auto watch = EventManager::OnHeroDead.Add([&deaths] { ++deaths; });
            Step(5, 0.02);
            auto* controller = hero->GetComponent<HeroController>();
            ASSERT_NE(controller, nullptr);
            engine::GameObject* look = controller->_deathLook.get();
            ASSERT_NE(look, nullptr);
            // The look must have no parent: as a child of the hero it would be hidden along with
            // it the moment the hero is switched off.
            EXPECT_EQ(look->transform().parent(), nullptr);
            EXPECT_FALSE(look->activeSelf());
            if (c.drop) {
                // Puts the hero far below the ground and lets the game notice it, where the other
                // cases take away all the health at once. Up to 20 steps are allowed for that.
                hero->transform().SetPosition(hero->transform().position() + engine::Vector3{0, -30, 0});
                for (int i = 0; i < 20 && hero->activeSelf(); ++i) Step(1, 0.02);
            } else {
                controller->TakeDamage(controller->currentHealth);
            }
            EXPECT_FALSE(hero->activeSelf());
            if (!withLook) {
                for (auto* r : look->GetComponentsInChildren<engine::render::SpriteRenderer>(true)) r->set_enabled(false);
            }
            // Both calls reach a hero that is already dead; the count of one below shows that
            // neither announces a second death.
            controller->TakeDamage(1);
            controller->KillHero();
            Step(10, 0.02);
            EXPECT_EQ(deaths, 1);
            ASSERT_TRUE(look->activeInHierarchy());
            EXPECT_EQ(look->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name, "Die");
            // Viewport coordinates run from 0 to 1 across the screen. This comes before
            // FrameAround, which centres the main camera on the look and would make the check pass
            // wherever it was. It matters most for the dropped hero, who died below the picture.
            const engine::Vector3 seen = gameplay::WorldToViewport(look->transform().position());
            EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1);
            frames[withLook] = FrameAround(*world, look->transform().position());
            // One more second, 1.2 s in all since the death, by which time the hero must be back
            // with full health and the look put away.
            Step(50, 0.02);
            EXPECT_TRUE(hero->activeSelf());
            EXPECT_EQ(controller->currentHealth, controller->MaxHealth);
            EXPECT_FALSE(look->activeSelf());
            EventManager::OnHeroDead.Remove(watch);
        }
        EXPECT_GE(ChangedPixels(frames[0], frames[1]), 40);
    }
}

// The in-level interface gives each hero its own health pictures and coin icon, and the end
// pane a picture of each hero for each bonus level and a cover, all hidden until asked for.
TEST_F(TemplateLooksTest, TheInterfaceHasEachHerosOwnPictures) {
    engine::GameObject* ui = Load("Prefabs/GameUI");
    ASSERT_NE(ui, nullptr);
    Step(1, 0.02);
    auto* health = ui->GetComponentInChildren<Assets::scripts::ui::HealthHUD>(true);
    auto* score = ui->GetComponentInChildren<Assets::scripts::ui::ScoreHUD>(true);
    auto* pane = ui->GetComponentInChildren<Assets::scripts::ui::EndLevelPane>(true);
    ASSERT_TRUE(health && score && pane);
    // A set of addresses counts distinct pictures: three heroes with three each must give 9, and a
    // single sprite shared between two of them would give 8.
    std::set<const void*> pictures;
    for (const auto* list : {&health->swiftailHealthHud, &health->grappoHealthHud, &health->skywynHealthHud}) {
        ASSERT_EQ(list->size(), 3u);
        for (const auto& sprite : *list) {
            ASSERT_TRUE(sprite);
            pictures.insert(sprite.get());
        }
    }
    EXPECT_EQ(pictures.size(), 9u);
    ASSERT_TRUE(score->swiftailHudImage && score->grapploHudImage && score->skywynHudImage);
    EXPECT_EQ((std::set<const void*>{score->swiftailHudImage.get(), score->grapploHudImage.get(), score->skywynHudImage.get()}).size(), 3u);
    pictures.clear();
    for (const auto* hero : {&pane->BonusCharactersSwiftail2, &pane->BonusCharactersGrappo2, &pane->BonusCharactersSkywyn2,
                             &pane->BonusCharactersSwiftail3, &pane->BonusCharactersGrappo3, &pane->BonusCharactersSkywyn3}) {
        ASSERT_TRUE(hero->get());
        auto* image = hero->get()->GetComponent<engine::ui::Image>();
        ASSERT_TRUE(image && image->sprite);
        pictures.insert(image->sprite.get());
        EXPECT_FALSE(hero->get()->activeSelf());
    }
    EXPECT_EQ(pictures.size(), 6u);
    ASSERT_TRUE(pane->Cover.get());
    EXPECT_FALSE(pane->Cover->activeSelf());
    pane->showCover();
    // The cover can be shown in the hierarchy only if the pane itself is, so an inactive pane is
    // accepted here; the next check still requires the cover's own flag to be set.
    EXPECT_TRUE(pane->Cover->activeInHierarchy() || !pane->gameObject().activeInHierarchy());
    EXPECT_TRUE(pane->Cover->activeSelf());
}

// A finished bonus level's pane draws the picture of the hero who ran it, for its chapter.
TEST_F(TemplateLooksTest, TheBonusPaneDrawsTheHerosPicture) {
    // The digit in a picture's name is one more than the chapter selected: chapter 1 goes with the
    // names ending in 2, and chapter 2 with those ending in 3.
    struct Case { GameCharacter hero; int chapter; const char* picture; };
    for (const Case c : {Case{GameCharacter::SWIFTAIL, 1, "BonusCharactersSwiftail2"}, Case{GameCharacter::SKYWYN, 2, "BonusCharactersSkywyn3"},
                         Case{GameCharacter::GRAPPO, 1, "BonusCharactersGrappo2"}}) {
        SCOPED_TRACE(c.picture);
        // The choice is set before the level is loaded, so the interface finds it already in place
        // when its components start.
        GameManager::userSelectedCharacter = c.hero;
        GameManager::SELECTED_CHAPTER = c.chapter;
        engine::GameObject* ui = Load("Prefabs/GameUI");
        ASSERT_NE(ui, nullptr);
        Step(1, 0.02);
        auto* pane = ui->GetComponentInChildren<Assets::scripts::ui::EndLevelPane>(true);
        const GameLevel* bonus = GameManager::GetCharacterBonusLevel(c.hero);
        ASSERT_TRUE(pane && bonus);
        pane->gameObject().SetActive(true);
        pane->renderPane(LevelData{}, *bonus);
        Step(10, 0.02);
        engine::GameObject* picture = nullptr;
        for (const auto* hero : {&pane->BonusCharactersSwiftail2, &pane->BonusCharactersGrappo2, &pane->BonusCharactersSkywyn2,
                                 &pane->BonusCharactersSwiftail3, &pane->BonusCharactersGrappo3, &pane->BonusCharactersSkywyn3}) {
            ASSERT_TRUE(hero->get());
            // Compares each picture's visibility with whether it is the expected one, so a second
            // picture left showing fails just as a missing one does.
            EXPECT_EQ(hero->get()->activeInHierarchy(), hero->get()->name() == c.picture) << hero->get()->name();
            if (hero->get()->name() == c.picture) picture = hero->get();
        }
        ASSERT_NE(picture, nullptr);
        auto& render = world->GetSubsystem<engine::render::RenderSystem>();
        // Renders the whole screen instead of a box around an object, because the pane belongs to
        // the interface and not to a place in the level. As with the trail, nothing is stepped
        // between the two renders, so the difference is the picture alone.
        const auto shown = render.RenderToImage(kShotWidth, kShotHeight);
        picture->SetActive(false);
        const auto hidden = render.RenderToImage(kShotWidth, kShotHeight);
        ASSERT_TRUE(shown && hidden);
        EXPECT_GE(ChangedPixels(*shown, *hidden), 200);
    }
    // These are static members that outlive the loaded level, so they are put back for the tests
    // that run after this one.
    GameManager::userSelectedCharacter = GameCharacter::SWIFTAIL;
    GameManager::SELECTED_CHAPTER = 0;
}

} // namespace
} // namespace levelplay
