/*
 * Runs animators frame by frame and checks states, sampled values, events and log lines.
 * Controllers and clips are JSON, built in the test or written as resources, and Make puts them on
 * an object together with an EventProbe that records event calls. Most tests step 1/16 s a frame,
 * so a time can be read off as a frame count. Parameters, layer weights and speed are changed
 * between steps, and the next frame shows their effect. The twin test near the end runs two
 * equivalent animators side by side to check that shortened frames show the same as full ones.
 */
#include "support/EngineTest.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Type.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/platform/Png.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <fstream>
#include <functional>

using namespace engine;
using namespace engine::anim;
using json = nlohmann::json;

namespace {

// Receives animation events by name.
class EventProbe : public Behaviour {
public:
    // The calls in the order they came, as text, so that order, count and argument are compared in
    // one step.
    std::vector<std::string> calls;
    // Records the frame as well, which lets a test pin the event to the exact frame.
    void OnUnlockAnimEnd() { calls.push_back("end@" + std::to_string(Time::frameCount())); }
    void Step(int n) { calls.push_back("step " + std::to_string(n)); }
    void Tick() {}
    // The type registry outlives a single test while SetUp runs for each one. The static variable
    // makes the registration happen once. Scenes find the type by the name given here, not by the
    // class name.
    static void Register() {
        static bool once = [] {
            reflect::Type<EventProbe>("AnimEventProbe")
                .Base<Behaviour>()
                .Method("OnUnlockAnimEnd", &EventProbe::OnUnlockAnimEnd)
                .Method("Step", &EventProbe::Step)
                .Method("Tick", &EventProbe::Tick);
            return true;
        }();
        (void)once;
    }
};

// Gives the tests a world from EngineTest and short ways to step it and to build controllers.
class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventProbe::Register();
    }
    // 1/16 has an exact binary form, so sums such as 4 frames = 0.25 s carry no rounding error and
    // meet key times exactly.
    void Frames(int n) { Step(n, 1.0 / 16); }
    static std::shared_ptr<AnimatorController> Controller(const json& j) { return AnimatorController::FromJson(j, "test"); }
    // Without a scene file: one object with a probe and an animator. Each call replaces probe, so
    // a test that makes two animators has to save the first one's.
    Animator* Make(const json& controller) {
        auto* go = GameObject::Create("animated");
        probe = go->AddComponent<EventProbe>();
        auto* a = go->AddComponent<Animator>();
        a->controller = Controller(controller);
        return a;
    }
    std::string State(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
    // An opaque white square of size x size pixels at Resources/<path>.png.
    void WritePicture(const std::string& path, int size) {
        platform::RgbaImage img;
        img.width = img.height = size;
        // Four bytes a pixel, all at 255, which is white and fully opaque.
        img.pixels.assign(std::size_t(size) * std::size_t(size) * 4, 255);
        auto bytes = platform::EncodePng(img);
        ASSERT_TRUE(bytes);
        auto p = dir / "assets" / "Resources" / (path + ".png");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes->data(), std::streamsize(bytes->size()));
    }
    // A card that idles (growing in x, looping each second) and plays a half-second unlock on a trigger.
    void WriteCard() {
        // The scale grows by 1 over the second, so after 0.25 s x is 1.25.
        WriteResource("Animations/Card_Idle.json", json{{"loop", true}, {"length", 1},
            {"curves", {{{"property", "localScale.x"}, {"keys", {{0, 1}, {1, 2}}}}}}}.dump());
        // The event sits exactly on the end of the clip, a time that is easily missed. Lock is
        // switched off from 0.25 s on.
        WriteResource("Animations/Card_Unlock.json", json{{"length", 0.5},
            {"curves", {{{"path", "Glow"}, {"property", "color.a"}, {"keys", {{0, 0}, {0.5, 1}}}},
                        {{"path", "Lock"}, {"property", "active"}, {"keys", {{0, true}, {0.25, false}}}}}},
            {"events", {{{"time", 0.5}, {"function", "OnUnlockAnimEnd"}}}}}.dump());
        // Exit time is a fraction of the clip, so 1 means its end at 0.5 s. The way back then
        // fades for 0.25 s, which is four frames.
        WriteResource("Animators/Card.json", json{
            {"parameters", {{{"name", "Unlock"}, {"type", "Trigger"}}}},
            {"layers", {{{"name", "Base Layer"}, {"defaultState", "Idle"}, {"states", {
                {{"name", "Idle"}, {"clip", "Animations/Card_Idle"},
                 {"transitions", {{{"to", "Unlock"}, {"conditions", {{{"parameter", "Unlock"}, {"mode", "If"}}}}}}}},
                {{"name", "Unlock"}, {"clip", "Animations/Card_Unlock"},
                 {"transitions", {{{"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1}, {"duration", 0.25}}}}}}}}}}}.dump());
    }
    EventProbe* probe = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsTheUnlockAndItsEndEventFiresAtItsTime) {
    WriteCard();
    WriteScene("Cards", {{"objects", {{{"name", "card"},
        {"components", {{{"type", "AnimEventProbe"}}, {{"type", "Animator"}, {"controller", "Animators/Card"}}}},
        {"children", {{{"name", "Glow"}, {"components", {{{"type", "SpriteRenderer"}}}}}, {{"name", "Lock"}}}}}}}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("Cards"));
    // No line in the log means that the scene, the controller and both clips loaded without
    // complaint.
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
    GameObject* card = GameObject::Find("card");
    auto* animator = card->GetComponent<Animator>();
    auto* events = card->GetComponent<EventProbe>();
    auto* glow = card->transform().Find("Glow")->gameObject().GetComponent<render::SpriteRenderer>();
    GameObject& lock = card->transform().Find("Lock")->gameObject();
    const std::int64_t frame0 = Time::frameCount();

    Frames(4);  // 0.25 s of idling
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_FLOAT_EQ(card->transform().localScale().x, 1.25f);
    animator->SetTrigger("Unlock");
    Frames(1);
    EXPECT_EQ(State(animator), "Unlock");
    // The frame that takes the transition starts the new state at 0; its time moves from the next
    // frame on.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    Frames(4);  // 0.25 s into the unlock
    EXPECT_FLOAT_EQ(glow->color.a, 0.5f);
    EXPECT_FALSE(lock.activeSelf());
    Frames(3);
    EXPECT_TRUE(events->calls.empty());
    Frames(1);  // 0.5 s: the end event, once, in this frame
    // Four frames of idling, one that enters the state and eight of 1/16 s to reach 0.5 s: 4 + 1 +
    // 8 = 13.
    EXPECT_EQ(events->calls, std::vector<std::string>{"end@" + std::to_string(frame0 + 13)});
    // The exit time is met in the same frame as the event, so the fade starts here and ends four
    // frames later.
    EXPECT_TRUE(animator->IsInTransition(0));
    Frames(3);
    EXPECT_EQ(State(animator), "Unlock");  // the source plays on through the transition
    Frames(1);
    EXPECT_EQ(State(animator), "Idle");
    Frames(20);  // the trigger was used up: no second unlock
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_EQ(events->calls.size(), 1u);
}

// One comparison: the parameter's type, the mode and threshold, how the value is set, and whether
// the state should change.
struct ConditionCase {
    const char* name;
    const char* type;
    const char* mode;
    float threshold;
    std::function<void(Animator&)> set;
    bool moves;
};

class ConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TransitionFollowsTheCondition) {
    const ConditionCase& c = GetParam();
    // No default state is named, so the first one, A, is the start. The transition has no duration
    // and is complete after one frame.
    Animator* a = Make({{"parameters", {{{"name", "p"}, {"type", c.type}}}},
                        {"states", {{{"name", "A"}, {"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "p"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}},
                                    {{"name", "B"}}}}});
    c.set(*a);
    Frames(1);
    EXPECT_EQ(State(a), c.moves ? "B" : "A");
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
}

// The equal cases fix the borders: Greater with 0.5 against 0.5 does not move. Rows that set
// nothing rely on the start values, 0 for a number and false for a bool. A trigger that is reset
// before the frame has no effect.
INSTANTIATE_TEST_SUITE_P(Animator, ConditionTest, ::testing::Values(
    ConditionCase{"GreaterAbove", "Float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
    ConditionCase{"GreaterEqual", "Float", "Greater", 0.5f, [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
    ConditionCase{"LessBelow", "Float", "Less", 0.5f, [](Animator& a) { a.SetFloat("p", 0.4f); }, true},
    ConditionCase{"LessAbove", "Float", "Less", 0.5f, [](Animator& a) { a.SetFloat("p", 0.6f); }, false},
    ConditionCase{"EqualsSame", "Int", "Equals", 2, [](Animator& a) { a.SetInteger("p", 2); }, true},
    ConditionCase{"EqualsOther", "Int", "Equals", 2, [](Animator& a) { a.SetInteger("p", 1); }, false},
    ConditionCase{"NotEqualOther", "Int", "NotEqual", 2, [](Animator& a) { a.SetInteger("p", 1); }, true},
    ConditionCase{"NotEqualSame", "Int", "NotEqual", 0, [](Animator&) {}, false},
    ConditionCase{"IfTrue", "Bool", "If", 0, [](Animator& a) { a.SetBool("p", true); }, true},
    ConditionCase{"IfFalse", "Bool", "If", 0, [](Animator&) {}, false},
    ConditionCase{"IfNotFalse", "Bool", "IfNot", 0, [](Animator&) {}, true},
    ConditionCase{"TriggerReset", "Trigger", "If", 0, [](Animator& a) { a.SetTrigger("p"); a.ResetTrigger("p"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AnyStateExitTimeSpeedAndPlay) {
    // Wait has no clip and counts as one second long. Its speed comes from anim_speed, which
    // starts at 0.
    Animator* a = Make({{"parameters", {{{"name", "hit"}, {"type", "Trigger"}}, {{"name", "anim_speed"}, {"type", "Float"}, {"default", 0}}}},
        {"anyState", {{{"to", "Hit"}, {"canTransitionToSelf", false}, {"conditions", {{{"parameter", "hit"}, {"mode", "If"}}}}}}},
        {"states", {
            {{"name", "Wait"}, {"speedParameter", "anim_speed"}, {"transitions", {{{"to", "Run"}, {"hasExitTime", true}, {"exitTime", 0.5}}}}},
            {{"name", "Run"}, {"clip", {{"loop", true}, {"length", 2}, {"curves", {{{"property", "localPosition"}, {"keys", {{0, {0, 0, 0}}, {2, {4, 2, 0}}}}}}},
                                        {"events", {{{"time", 1}, {"function", "Step"}, {"parameter", 7}}}}}}},
            {{"name", "Hit"}, {"transitions", {{{"to", "Run"}, {"hasExitTime", true}, {"exitTime", 0.25}}}}}}}});
    Frames(16);
    EXPECT_EQ(State(a), "Wait");  // anim_speed 0 holds it
    a->SetFloat("anim_speed", 1);
    // Eight frames at speed 1 are 0.5 s, exactly the exit time of 0.5.
    Frames(8);
    EXPECT_EQ(State(a), "Run");
    a->speed = 2;
    Frames(8);  // 0.5 s at double speed: one second into Run
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // One second into a clip of two is half of the way from 0 to 4.
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2.f);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"step 7"});
    // Another two seconds of clip time, from 1 to 3, pass the event's place in the second loop.
    Frames(16);  // a loop later the event comes again
    EXPECT_EQ(probe->calls.size(), 2u);
    a->SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(State(a), "Hit");
    // The trigger stays set, as canTransitionToSelf is false and no transition uses it up. It is
    // reset below so that it cannot pull the animator out of Run. At double speed this frame adds
    // 0.125 s, still short of Hit's own exit at 0.25.
    a->SetTrigger("hit");  // no transition into the state it is in
    Frames(1);
    EXPECT_EQ(State(a), "Hit");
    a->ResetTrigger("hit");
    // The state may be named with its layer in front. The start at 0.75 gives x = 4 * 0.75 = 3
    // without a frame in between.
    a->Play("Base Layer.Run", 0, 0.75f);
    EXPECT_EQ(State(a), "Run");
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 3.f);  // sampled at once
    a->Play("Run");  // already playing: keeps its time
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, SpriteFramesAndInterfaceColoursByChildPath) {
    for (const char* frame : {"Sprites/run_0", "Sprites/run_1"}) WritePicture(frame, 4);
    // The curves aim at the object itself, at a grandchild by its path and at a child that does
    // not exist.
    Animator* a = Make({{"states", {{{"name", "Run"}, {"clip", {{"loop", true}, {"length", 0.5},
        {"curves", {{{"property", "sprite"}, {"keys", {{0, "Sprites/run_0"}, {0.25, "Sprites/run_1"}}}},
                    {{"path", "Panel/Icon"}, {"property", "color"}, {"keys", {{0, {1, 0, 0, 1}}, {0.5, {0, 0, 1, 0}}}}},
                    {{"path", "Panel/Missing"}, {"property", "color.a"}, {"keys", {{0, 1}}}}}}}}}}}});
    // The renderer and the children are added after the controller was assigned, so the targets
    // must be found when the frames run.
    auto* body = a->gameObject().AddComponent<render::SpriteRenderer>();
    GameObject* panel = GameObject::Create("Panel", &a->gameObject());
    auto* icon = GameObject::Create("Icon", panel)->AddComponent<ui::Image>();
    Frames(1);
    ASSERT_TRUE(body->sprite);
    EXPECT_EQ(assets::Resources::PathOf(body->sprite.get()), "Sprites/run_0");
    Frames(3);  // 0.25 s
    EXPECT_EQ(assets::Resources::PathOf(body->sprite.get()), "Sprites/run_1");
    // Halfway through the 0.5 s both red and alpha have gone from 1 to 0.5, while the sprite steps
    // from one key to the next without a blend.
    EXPECT_FLOAT_EQ(icon->color.r, 0.5f);
    EXPECT_FLOAT_EQ(icon->color.a, 0.5f);
    Frames(4);  // the loop wraps to the first frame
    EXPECT_EQ(assets::Resources::PathOf(body->sprite.get()), "Sprites/run_0");
    // The curve for the missing child is passed over without a log line, unlike an unknown
    // property.
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
}

// The renderer a sprite goes to is found again whenever the object's components change.
TEST_F(AnimatorTest, SpriteFramesFollowTheObjectsComponentsAsTheyChange) {
    for (const char* frame : {"Sprites/blink_0", "Sprites/blink_1"}) WritePicture(frame, 2);
    GameObject* go = GameObject::Create("blinker");
    // With no sprite renderer on the object, the image receives the pictures.
    auto* image = go->AddComponent<ui::Image>();
    auto* a = go->AddComponent<Animator>();
    a->controller = Controller({{"states", {{{"name", "Blink"}, {"clip", {{"loop", true}, {"length", 0.5},
        {"curves", {{{"property", "sprite"}, {"keys", {{0, "Sprites/blink_0"}, {0.25, "Sprites/blink_1"}}}}}}}}}}}});
    auto path = [](const auto& sprite) { return assets::Resources::PathOf(sprite.get()); };
    Frames(1);
    EXPECT_EQ(path(image->sprite), "Sprites/blink_0");
    auto* body = go->AddComponent<render::SpriteRenderer>();  // sprite renderers come first
    Frames(4);  // 0.3125 s
    EXPECT_EQ(path(body->sprite), "Sprites/blink_1");
    // The image keeps its last picture once the renderer has taken over.
    EXPECT_EQ(path(image->sprite), "Sprites/blink_0");
    GameObject::DestroyImmediate(body);
    Frames(4);  // the loop wraps
    EXPECT_EQ(path(image->sprite), "Sprites/blink_0");
    Frames(4);
    // The check before this one could pass with the image untouched, as it already showed blink_0.
    // Only the change to blink_1 at 0.3125 s of the second loop proves that it is the target
    // again.
    EXPECT_EQ(path(image->sprite), "Sprites/blink_1");
}

TEST_F(AnimatorTest, ReenablingResetsToTheDefaultState) {
    Animator* a = Make({{"parameters", {{{"name", "go"}, {"type", "Bool"}}}},
        {"states", {{{"name", "A"}, {"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "go"}, {"mode", "If"}}}}}}}}, {{"name", "B"}}}}});
    a->SetBool("go", true);
    Frames(1);
    ASSERT_EQ(State(a), "B");
    // Switching the object off and on drops the current state and also puts the parameters back to
    // their defaults, so go is false again and does not lead straight back to B.
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(State(a), "A");
    EXPECT_FALSE(a->GetBool("go"));
}

TEST_F(AnimatorTest, BadDataIsLoggedAndSkipped) {
    WriteResource("Animators/Broken.json", "{ not json");
    // A broken file gives a null controller and a log line, not an exception.
    EXPECT_EQ(assets::Resources::Load<AnimatorController>("Animators/Broken"), nullptr);
    EXPECT_TRUE(log->Contains("Animator controller 'Animators/Broken': not valid JSON"));

    // The faults are reported while the controller is built: the checks that follow run before any
    // frame. The states themselves stay usable, as Play("E") shows.
    Animator* a = Make({{"parameters", {{{"name", "f"}, {"type", "Float"}}}},
        {"states", {{{"name", "A"}, {"clip", "Animations/Missing"},
                     {"transitions", {{{"to", "Nowhere"}, {"hasExitTime", true}}, {{"to", "A"}}}}},
                    {{"name", "E"}, {"clip", {{"length", 0.1}, {"curves", {{{"property", "wings"}, {"keys", {{0, 1}}}}}},
                                                {"events", {{{"time", 0}, {"function", "NoSuchMethod"}}}}}}}}}});
    EXPECT_TRUE(log->Contains("missing clip 'Animations/Missing'"));
    EXPECT_TRUE(log->Contains("transition to unknown state 'Nowhere' skipped"));
    EXPECT_TRUE(log->Contains("has neither exit time nor conditions"));
    EXPECT_TRUE(log->Contains("unknown property 'wings'"));
    a->SetFloat("nope", 1);
    a->SetFloat("nope", 2);
    a->SetInteger("f", 1);
    // The same unknown name is reported once and not on each call, which keeps a script that sets
    // it every frame from flooding the log.
    EXPECT_EQ(log->Count("no parameter 'nope'"), 1);
    EXPECT_EQ(log->Count("parameter of another type 'f'"), 1);
    a->Play("Missing");
    EXPECT_TRUE(log->Contains("no state 'Missing' to play"));
    a->Play("E");
    Frames(1);
    // A clip written inside the controller is named after the controller and its state, here test
    // and E.
    EXPECT_TRUE(log->Contains("Animation event 'NoSuchMethod' of clip 'test/E' on 'animated' has no receiver"));
    EXPECT_EQ(State(a), "E");
}

// Two layers keying the same position: the second overrides the first by its weight.
struct WeightCase {
    // Each expected x is 2 + (10 - 2) * weight, so a quarter gives 4 and a half gives 6.
    const char* name;
    float weight;
    float x;  // the drawn x: base 2, override 10
};

class LayerWeightTest : public AnimatorTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(LayerWeightTest, OverrideLayerBlendsByItsWeight) {
    const WeightCase& c = GetParam();
    // A single key makes a curve that holds its value throughout, so the time of the frame does
    // not matter.
    auto still = [](float x) {
        return json{{"loop", true}, {"length", 1}, {"curves", {{{"property", "localPosition.x"}, {"keys", {{0, x}}}}}}};
    };
    Animator* a = Make({{"layers", {{{"name", "Base Layer"}, {"states", {{{"name", "Run"}, {"clip", still(2)}}}}},
                                    {{"name", "Powered"}, {"states", {{{"name", "Glow"}, {"clip", still(10)}}}}}}}});
    // No curve keys y, so this value has to survive both layers.
    a->transform().SetLocalPosition({0, 5, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2.f);  // an added layer starts at weight 0
    a->SetLayerWeight(1, c.weight);
    Frames(1);
    // Weights are held between 0 and 1: the row with 3 reads back 1 and shows the full override.
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), std::clamp(c.weight, 0.f, 1.f));
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, c.x);
    EXPECT_FLOAT_EQ(a->transform().localPosition().y, 5.f);  // unkeyed axes stay
    // Setting layer 0 to nothing must not change x. Layer 7 does not exist; the two calls leave a
    // single log line.
    a->SetLayerWeight(0, 0);  // the first layer always weighs 1
    a->SetLayerWeight(7, 1);
    a->SetLayerWeight(7, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, c.x);
    EXPECT_EQ(log->Count("no layer 7"), 1);
}

INSTANTIATE_TEST_SUITE_P(Animator, LayerWeightTest, ::testing::Values(
    WeightCase{"Off", 0, 2}, WeightCase{"Quarter", 0.25f, 4}, WeightCase{"Half", 0.5f, 6},
    WeightCase{"Full", 1, 10}, WeightCase{"AboveOneIsFull", 3, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, OverrideLayerAtWeightZeroShowsNothingAndPutsBackWhatItChanged) {
    Animator* a = Make({{"layers", {{{"name", "Base Layer"}, {"states", {{{"name", "Run"}}}}},
        {{"name", "Powered"}, {"states", {{{"name", "Glow"}, {"clip", {{"loop", true}, {"length", 0.5},
            {"curves", {{{"property", "color"}, {"keys", {{0, {1, 0.8f, 0, 1}}}}},
                        {{"property", "localScale.y"}, {"keys", {{0, 2}}}}}},
            {"events", {{{"time", 0.25}, {"function", "Step"}, {"parameter", 1}}}}}}}}}}}}});
    auto* r = a->gameObject().AddComponent<render::SpriteRenderer>();
    r->color = {0.2f, 0.4f, 0.6f, 1};
    // Half a second passes the event at 0.25 s, so only the weight of 0 keeps the event and the
    // colour back.
    Frames(8);
    EXPECT_FLOAT_EQ(r->color.r, 0.2f);
    EXPECT_TRUE(probe->calls.empty());  // no events from a silent layer
    a->SetLayerWeight(1, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(r->color.g, 0.8f);
    EXPECT_FLOAT_EQ(a->transform().localScale().y, 2.f);
    Frames(4);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"step 1"});
    // Back at weight 0 the values from before the override return: the colour set above and a
    // scale of 1.
    a->SetLayerWeight(1, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(r->color.r, 0.2f);
    EXPECT_FLOAT_EQ(r->color.g, 0.4f);
    EXPECT_FLOAT_EQ(a->transform().localScale().y, 1.f);
    // After values are put back, the animator must let go of them. If it restored the scale each
    // frame, this write would be lost.
    a->transform().SetLocalScale({1, 3, 1});  // untouched by any playing state: left alone
    Frames(2);
    EXPECT_FLOAT_EQ(a->transform().localScale().y, 3.f);
}

TEST_F(AnimatorTest, CrossFadeBlendsSourceAndDestinationOverItsDuration) {
    // Each state holds one x and one picture, so the fade between them can be read directly from
    // the values.
    auto still = [](float x, const char* sprite) {
        return json{{"loop", true}, {"length", 1}, {"curves", {{{"property", "localPosition.x"}, {"keys", {{0, x}}}},
                                                               {{"property", "sprite"}, {"keys", {{0, sprite}}}}}}};
    };
    for (const char* name : {"Sprites/a", "Sprites/b"}) {
        platform::RgbaImage img;
        img.width = img.height = 2;
        img.pixels.assign(16, 255);
        auto bytes = platform::EncodePng(img);
        auto p = dir / "assets" / "Resources" / (std::string(name) + ".png");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes->data(), std::streamsize(bytes->size()));
    }
    // The condition gives no mode, and the trigger alone is enough to meet it. The fade takes 0.5
    // s, or eight frames.
    Animator* a = Make({{"parameters", {{{"name", "go"}, {"type", "Trigger"}}}},
        {"states", {{{"name", "A"}, {"clip", still(0, "Sprites/a")},
                     {"transitions", {{{"to", "B"}, {"duration", 0.5}, {"conditions", {{{"parameter", "go"}}}}}}}},
                    {{"name", "B"}, {"clip", still(8, "Sprites/b")}}}}});
    auto* r = a->gameObject().AddComponent<render::SpriteRenderer>();
    Frames(1);
    a->SetTrigger("go");
    Frames(1);  // the fade starts
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.f);
    Frames(2);
    // Two of eight frames are a quarter, and x goes from 0 to 8, hence 2. The picture cannot be
    // mixed and stays with the source until the midpoint.
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2.f);
    EXPECT_EQ(assets::Resources::PathOf(r->sprite.get()), "Sprites/a");
    Frames(2);  // the midpoint: half of each, and the destination's picture
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 4.f);
    EXPECT_EQ(assets::Resources::PathOf(r->sprite.get()), "Sprites/b");
    // Until the fade is over the current state is still the source.
    EXPECT_EQ(State(a), "A");
    Frames(4);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(State(a), "B");
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 8.f);
    // the destination played on through the fade
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

// Exit times: a fraction is met once per loop; from 1 up, once the time is past it.
struct ExitCase {
    const char* name;
    float exitTime;
    bool loop;
    // The number of the frame in which the state changes, counted from 1: exit time times 16, with
    // a time of 0 met in the first frame.
    int framesToLeave;  // at 1/16 s a frame, clip 1 s
};

class ExitTimeTest : public AnimatorTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTimeTest, LeavesWhenTheExitTimeIsPassed) {
    const ExitCase& c = GetParam();
    // The condition holds from the start, so only the exit time decides when A is left.
    Animator* a = Make({{"parameters", {{{"name", "armed"}, {"type", "Bool"}, {"default", true}}}},
        {"states", {{{"name", "A"}, {"clip", {{"loop", c.loop}, {"length", 1}}},
                     {"transitions", {{{"to", "B"}, {"hasExitTime", true}, {"exitTime", c.exitTime},
                                       {"conditions", {{{"parameter", "armed"}, {"mode", "If"}}}}}}}},
                    {{"name", "B"}}}}});
    // One frame short of the exit must still be in A. This catches a transition that is too early,
    // the next check one that is too late.
    Frames(c.framesToLeave - 1);
    EXPECT_EQ(State(a), "A");
    Frames(1);
    EXPECT_EQ(State(a), "B");
}

// SecondLoop leaves after 24 frames and not after 8, since 1.5 counts whole loops and not only the
// place within one.
INSTANTIATE_TEST_SUITE_P(Animator, ExitTimeTest, ::testing::Values(
    ExitCase{"Half", 0.5f, true, 8}, ExitCase{"End", 1, false, 16}, ExitCase{"SecondLoop", 1.5f, true, 24},
    ExitCase{"Start", 0, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventsFireOncePerPassAndNotAgainOnceAOneShotEnds) {
    // Loop has an event at its start and one in its middle; Once has an event exactly at its end
    // and a transition to itself on the same trigger.
    Animator* a = Make({{"parameters", {{{"name", "again"}, {"type", "Trigger"}}}},
        {"states", {{{"name", "Loop"}, {"clip", {{"loop", true}, {"length", 0.5},
                        {"events", {{{"time", 0}, {"function", "Step"}, {"parameter", 0}},
                                    {{"time", 0.25}, {"function", "Step"}, {"parameter", 1}}}}}},
                     {"transitions", {{{"to", "Once"}, {"conditions", {{{"parameter", "again"}}}}}}}},
                    {{"name", "Once"}, {"clip", {{"length", 0.25}, {"events", {{{"time", 0.25}, {"function", "Step"}, {"parameter", 9}}}}}},
                     {"transitions", {{{"to", "Once"}, {"conditions", {{{"parameter", "again"}}}}}}}}}}});
    Frames(16);  // two loops of 0.5 s: the start event at 0, 0.5 (and 1.0 is the next frame's)
    // The sixteenth frame lands on 1.0 s, so the start event has come three times, at 0, 0.5 and
    // 1.0, and the middle one twice.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"step 0", "step 1", "step 0", "step 1", "step 0"}));
    probe->calls.clear();
    a->speed = 8;  // a whole loop in one frame still fires each event once
    Frames(1);
    // At speed 8 one frame moves the clip by 0.5 s, from 1.0 to 1.5. It passes the middle at 1.25
    // and then the start of the next loop, so the order is step 1 before step 0.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"step 1", "step 0"}));
    a->speed = 1;
    a->SetTrigger("again");
    Frames(1);
    // Drops what Loop may have sent before it was left, so that only the one-shot is counted.
    probe->calls.clear();
    // Twenty frames are 1.25 s, five times the clip's length, yet the event at its end comes once.
    Frames(20);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"step 9"});
    a->SetTrigger("again");  // re-entering the one-shot plays its event again
    // One frame enters the state again and four reach 0.25 s, so six are enough for the second
    // event.
    Frames(6);
    EXPECT_EQ(probe->calls.size(), 2u);
}

// Frames in which an animator can only move its clips on take a shorter way, and a blend of
// the first layer alone visits only its state's targets. A twin whose looping clips also send
// an event that does nothing, and whose extra layer shows an empty clip, takes neither, and
// must show the same frame by frame while the script changes everything the shorter ways
// depend on; once for each kind of clip the picked state plays.
TEST_F(AnimatorTest, FramesThatOnlyMoveTimeOnShowWhatFullFramesShow) {
    for (int i = 0; i < 4; ++i) {
        platform::RgbaImage img;
        img.width = img.height = 2;
        img.pixels.assign(16, static_cast<std::uint8_t>(60 * i));
        auto bytes = platform::EncodePng(img);
        ASSERT_TRUE(bytes);
        auto p = dir / "assets" / "Resources" / "Sprites" / ("spin_" + std::to_string(i) + ".png");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes->data(), std::streamsize(bytes->size()));
    }
    const json scale = {{"property", "localScale"}, {"keys", {{0, {1, 1, 1}}, {0.2, {2, 2, 1}}}}};
    const json green = {{"property", "color.g"}, {"keys", {{0, 1}, {0.05, 0.25}, {0.15, 0.5}}}};
    const json alpha = {{"property", "color.a"}, {"keys", {{0, 1}, {0.2, 0.5}}}};
    const json swap = {{"property", "sprite"}, {"keys", {{0, "Sprites/spin_3"}, {0.1, "Sprites/spin_1"}, {0.1, "Sprites/spin_0"}}}};
    // The first key is later than the start of the clip, which also tests the time before any key.
    const json shineOff = {{"path", "Shine"}, {"property", "active"}, {"keys", {{0.05, false}, {0.15, true}}}};
    const std::vector<json> pops = {
        {scale, green},     // numbers, one a single channel
        {green, alpha},     // two curves on one target
        {swap, shineOff},   // stepped keys only, two sharing a time
    };
    // Read through a reference by the controller function, so it must hold the current set of
    // curves before that function is called, also when the script builds a new controller at frame
    // 160.
    json popCurves;
    auto controller = [&](bool ticking) {
        // Tick does nothing, so the event changes how the twin's frames are handled without
        // changing what they show.
        const json tick = ticking ? json{{{"time", 0}, {"function", "Tick"}}} : json::array();
        const json spin = {{"loop", true}, {"length", 0.5}, {"events", tick},
            {"curves", {{{"property", "sprite"}, {"keys", {{0, "Sprites/spin_0"}, {0.125, "Sprites/spin_1"}, {0.3, "Sprites/spin_2"},
                                                          {0.375, "Sprites/spin_3"}}}},
                        {{"path", "Shine"}, {"property", "active"}, {"keys", {{0, true}, {0.2, false}}}},
                        {{"property", "localScale"}, {"keys", {{0.1, {1, 1, 1}}}}}}}};
        // Both twins get this event, and its calls are compared frame by frame.
        const json pop = {{"length", 0.2}, {"curves", popCurves},
                          {"events", {{{"time", 0.1}, {"function", "Step"}, {"parameter", 1}}}}};
        const json tint = {{"loop", true}, {"length", 0.4}, {"events", tick},
                           {"curves", {{{"property", "color"}, {"keys", {{0.25, {0, 0, 1, 1}}}}}}}};
        json layers = {{{"name", "Base Layer"}, {"states", {
                            {{"name", "Spin"}, {"clip", spin}, {"speedParameter", "pace"},
                             {"transitions", {{{"to", "Pop"}, {"conditions", {{{"parameter", "pick"}}}}}}}},
                            {{"name", "Pop"}, {"clip", pop},
                             {"transitions", {{{"to", "Spin"}, {"hasExitTime", true}, {"exitTime", 1}, {"duration", 0.05}}}}}}}},
                        {{"name", "Over"}, {"states", {{{"name", "Tint"}, {"clip", tint}}}}}};
        // The empty clip keys no property, so a further layer at full weight leaves the picture as
        // it is.
        if (ticking)
            layers.push_back({{"name", "Still"}, {"weight", 1},
                              {"states", {{{"name", "Empty"}, {"clip", {{"loop", true}, {"length", 1}}}}}}});
        return json{
            {"parameters", {{{"name", "pick"}, {"type", "Trigger"}}, {{"name", "pace"}, {"type", "Float"}, {"default", 1}}}},
            {"layers", layers}};
    };
    // One animator with the things a viewer or a script could see it change.
    struct Twin {
        Animator* a;
        EventProbe* probe;
        render::SpriteRenderer* body;
        GameObject* shine;
    };
    auto make = [&](bool ticking) {
        Animator* a = Make(controller(ticking));
        auto* body = a->gameObject().AddComponent<render::SpriteRenderer>();
        // Takes the probe that Make has just stored, before the next call replaces it.
        return Twin{a, probe, body, GameObject::Create("Shine", &a->gameObject())};
    };
    for (const json& curves : pops) {
        SCOPED_TRACE(curves.dump());
        popCurves = curves;
        Twin fast = make(false), full = make(true);
        // Frame -> what both get before it.
        const std::vector<std::pair<int, std::function<void(Animator&)>>> script = {
            {30, [](Animator& a) { a.speed = 1.7f; }},
            {45, [](Animator& a) { a.SetFloat("pace", 0.5f); }},
            {60, [](Animator& a) { a.SetTrigger("pick"); }},
            {90, [](Animator& a) { a.SetLayerWeight(1, 1); }},
            {100, [](Animator&) { Time::SetTimeScale(0); }},
            {106, [](Animator&) { Time::SetTimeScale(1); }},
            {112, [](Animator& a) { a.Play("Spin", 0, 0.9f); }},
            {120, [](Animator& a) { a.speed = -1; }},
            {135, [](Animator& a) { a.speed = 1; }},
            {140, [](Animator& a) { a.SetLayerWeight(1, 0); }},
            {150, [](Animator& a) { a.gameObject().SetActive(false); }},
            {152, [](Animator& a) { a.gameObject().SetActive(true); }},
            {160, [&](Animator& a) { a.controller = Controller(controller(&a == full.a)); }},
        };
        // Moves through the script once. The entries must be sorted by frame, since an entry that
        // is out of order would never match and would hold up those after it.
        std::size_t next = 0;
        for (int frame = 0; frame < 200; ++frame) {
            // Both twins get the same change before the same frame. While they are switched off
            // they are skipped, except at frame 152, which switches them on.
            for (; next < script.size() && script[next].first == frame; ++next)
                for (Twin* t : {&fast, &full})
                    if (t->a->gameObject().activeSelf() || frame == 152) script[next].second(*t->a);
            // Two uneven lengths of time keep the frames from falling into a fixed rhythm with the
            // keys and the loops.
            Step(1, frame % 3 == 0 ? 0.0137 : 0.02);
            SCOPED_TRACE("frame " + std::to_string(frame));
            ASSERT_EQ(State(fast.a), State(full.a));
            // Compared exactly and not within a tolerance, as both ways have to compute the same
            // numbers. ASSERT stops at the first frame that differs, since later ones would only
            // repeat the fault.
            ASSERT_EQ(fast.a->GetCurrentAnimatorStateInfo(0).normalizedTime, full.a->GetCurrentAnimatorStateInfo(0).normalizedTime);
            ASSERT_EQ(fast.a->GetCurrentAnimatorStateInfo(1).normalizedTime, full.a->GetCurrentAnimatorStateInfo(1).normalizedTime);
            ASSERT_EQ(fast.body->sprite, full.body->sprite);
            ASSERT_EQ(fast.body->color, full.body->color);
            ASSERT_EQ(fast.shine->activeSelf(), full.shine->activeSelf());
            ASSERT_EQ(fast.a->transform().localScale(), full.a->transform().localScale());
            ASSERT_EQ(fast.probe->calls, full.probe->calls);
        }
        // Two animators that did nothing would also agree. A recorded call shows that Pop was
        // really played, and a sprite that pictures were set.
        EXPECT_FALSE(fast.probe->calls.empty());
        EXPECT_TRUE(fast.body->sprite);
        GameObject::Destroy(&fast.a->gameObject());
        GameObject::Destroy(&full.a->gameObject());
        // Gives the destroyed pair a frame to go before the next set of curves starts.
        Step(1, 0.02);
    }
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
}

TEST_F(AnimatorTest, AParameterNoTransitionUsesChangesNothing) {
    // Only "used" appears in a condition, and it is not set on the animator.
    Animator* a = Make({{"parameters", {{{"name", "used"}, {"type", "Bool"}}, {{"name", "idle"}, {"type", "Trigger"}},
                                        {{"name", "level"}, {"type", "Int"}}, {{"name", "mix"}, {"type", "Float"}}}},
        {"states", {{{"name", "A"}, {"clip", {{"loop", true}, {"length", 1}, {"curves", {{{"property", "localPosition.x"}, {"keys", {{0, 0}, {1, 1}}}}}}}},
                     {"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "used"}}}}}}}},
                    {{"name", "B"}}}}});
    a->SetTrigger("idle");
    a->SetInteger("level", 3);
    a->SetFloat("mix", 0.5f);
    a->SetTrigger("unknown");
    a->SetBool("unknown", true);
    // Asking for an unknown state must leave the playing one and its time alone; two calls give
    // one log line.
    a->Play("Nowhere");
    a->Play("Nowhere");
    Frames(8);
    EXPECT_EQ(State(a), "A");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0.5f);
    // One line for two calls, although one set a trigger and the other a bool: the report goes by
    // the parameter's name.
    EXPECT_EQ(log->Count("no parameter 'unknown'"), 1);
    EXPECT_EQ(log->Count("no state 'Nowhere' to play"), 1);
}

} // namespace
