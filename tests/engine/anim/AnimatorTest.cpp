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

#include <fstream>

using namespace engine;
using namespace engine::anim;
using json = nlohmann::json;

namespace {

// Receives animation events by name.
class EventProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void OnUnlockAnimEnd() { calls.push_back("end@" + std::to_string(Time::frameCount())); }
    void Step(int n) { calls.push_back("step " + std::to_string(n)); }
    static void Register() {
        static bool once = [] {
            reflect::Type<EventProbe>("AnimEventProbe")
                .Base<Behaviour>()
                .Method("OnUnlockAnimEnd", &EventProbe::OnUnlockAnimEnd)
                .Method("Step", &EventProbe::Step);
            return true;
        }();
        (void)once;
    }
};

class AnimatorTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventProbe::Register();
    }
    void Frames(int n) { Step(n, 1.0 / 16); }
    static std::shared_ptr<AnimatorController> Controller(const json& j) { return AnimatorController::FromJson(j, "test"); }
    Animator* Make(const json& controller) {
        auto* go = GameObject::Create("animated");
        probe = go->AddComponent<EventProbe>();
        auto* a = go->AddComponent<Animator>();
        a->controller = Controller(controller);
        return a;
    }
    std::string State(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).name; }
    // A card that idles (growing in x, looping each second) and plays a half-second unlock on a trigger.
    void WriteCard() {
        WriteResource("Animations/Card_Idle.json", json{{"loop", true}, {"length", 1},
            {"curves", {{{"property", "localScale.x"}, {"keys", {{0, 1}, {1, 2}}}}}}}.dump());
        WriteResource("Animations/Card_Unlock.json", json{{"length", 0.5},
            {"curves", {{{"path", "Glow"}, {"property", "color.a"}, {"keys", {{0, 0}, {0.5, 1}}}},
                        {{"path", "Lock"}, {"property", "active"}, {"keys", {{0, true}, {0.25, false}}}}}},
            {"events", {{{"time", 0.5}, {"function", "OnUnlockAnimEnd"}}}}}.dump());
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
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    Frames(4);  // 0.25 s into the unlock
    EXPECT_FLOAT_EQ(glow->color.a, 0.5f);
    EXPECT_FALSE(lock.activeSelf());
    Frames(3);
    EXPECT_TRUE(events->calls.empty());
    Frames(1);  // 0.5 s: the end event, once, in this frame
    EXPECT_EQ(events->calls, std::vector<std::string>{"end@" + std::to_string(frame0 + 13)});
    EXPECT_TRUE(animator->IsInTransition(0));
    Frames(3);
    EXPECT_EQ(State(animator), "Unlock");  // the source plays on through the transition
    Frames(1);
    EXPECT_EQ(State(animator), "Idle");
    Frames(20);  // the trigger was used up: no second unlock
    EXPECT_EQ(State(animator), "Idle");
    EXPECT_EQ(events->calls.size(), 1u);
}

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
    Animator* a = Make({{"parameters", {{{"name", "p"}, {"type", c.type}}}},
                        {"states", {{{"name", "A"}, {"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "p"}, {"mode", c.mode}, {"threshold", c.threshold}}}}}}}},
                                    {{"name", "B"}}}}});
    c.set(*a);
    Frames(1);
    EXPECT_EQ(State(a), c.moves ? "B" : "A");
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
}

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
    Frames(8);
    EXPECT_EQ(State(a), "Run");
    a->speed = 2;
    Frames(8);  // 0.5 s at double speed: one second into Run
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2.f);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"step 7"});
    Frames(16);  // a loop later the event comes again
    EXPECT_EQ(probe->calls.size(), 2u);
    a->SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(State(a), "Hit");
    a->SetTrigger("hit");  // no transition into the state it is in
    Frames(1);
    EXPECT_EQ(State(a), "Hit");
    a->ResetTrigger("hit");
    a->Play("Base Layer.Run", 0, 0.75f);
    EXPECT_EQ(State(a), "Run");
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 3.f);  // sampled at once
    a->Play("Run");  // already playing: keeps its time
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
}

TEST_F(AnimatorTest, SpriteFramesAndInterfaceColoursByChildPath) {
    for (const char* frame : {"Sprites/run_0", "Sprites/run_1"}) {
        platform::RgbaImage img;
        img.width = img.height = 4;
        img.pixels.assign(64, 255);
        auto bytes = platform::EncodePng(img);
        ASSERT_TRUE(bytes);
        auto p = dir / "assets" / "Resources" / (std::string(frame) + ".png");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes->data(), std::streamsize(bytes->size()));
    }
    Animator* a = Make({{"states", {{{"name", "Run"}, {"clip", {{"loop", true}, {"length", 0.5},
        {"curves", {{{"property", "sprite"}, {"keys", {{0, "Sprites/run_0"}, {0.25, "Sprites/run_1"}}}},
                    {{"path", "Panel/Icon"}, {"property", "color"}, {"keys", {{0, {1, 0, 0, 1}}, {0.5, {0, 0, 1, 0}}}}},
                    {{"path", "Panel/Missing"}, {"property", "color.a"}, {"keys", {{0, 1}}}}}}}}}}}});
    auto* body = a->gameObject().AddComponent<render::SpriteRenderer>();
    GameObject* panel = GameObject::Create("Panel", &a->gameObject());
    auto* icon = GameObject::Create("Icon", panel)->AddComponent<ui::Image>();
    Frames(1);
    ASSERT_TRUE(body->sprite);
    EXPECT_EQ(assets::Resources::PathOf(body->sprite.get()), "Sprites/run_0");
    Frames(3);  // 0.25 s
    EXPECT_EQ(assets::Resources::PathOf(body->sprite.get()), "Sprites/run_1");
    EXPECT_FLOAT_EQ(icon->color.r, 0.5f);
    EXPECT_FLOAT_EQ(icon->color.a, 0.5f);
    Frames(4);  // the loop wraps to the first frame
    EXPECT_EQ(assets::Resources::PathOf(body->sprite.get()), "Sprites/run_0");
    EXPECT_EQ(log->Lines(), std::vector<std::string>{});
}

TEST_F(AnimatorTest, ReenablingResetsToTheDefaultState) {
    Animator* a = Make({{"parameters", {{{"name", "go"}, {"type", "Bool"}}}},
        {"states", {{{"name", "A"}, {"transitions", {{{"to", "B"}, {"conditions", {{{"parameter", "go"}, {"mode", "If"}}}}}}}}, {{"name", "B"}}}}});
    a->SetBool("go", true);
    Frames(1);
    ASSERT_EQ(State(a), "B");
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(State(a), "A");
    EXPECT_FALSE(a->GetBool("go"));
}

TEST_F(AnimatorTest, BadDataIsLoggedAndSkipped) {
    WriteResource("Animators/Broken.json", "{ not json");
    EXPECT_EQ(assets::Resources::Load<AnimatorController>("Animators/Broken"), nullptr);
    EXPECT_TRUE(log->Contains("Animator controller 'Animators/Broken': not valid JSON"));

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
    EXPECT_EQ(log->Count("no parameter 'nope'"), 1);
    EXPECT_EQ(log->Count("parameter of another type 'f'"), 1);
    a->Play("Missing");
    EXPECT_TRUE(log->Contains("no state 'Missing' to play"));
    a->Play("E");
    Frames(1);
    EXPECT_TRUE(log->Contains("Animation event 'NoSuchMethod' of clip 'test/E' on 'animated' has no receiver"));
    EXPECT_EQ(State(a), "E");
}

} // namespace
