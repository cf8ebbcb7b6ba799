/*
 * Checks single tweens: looping, delays, killing, pausing, seeking, and the shortcuts that animate
 * transforms, colours and alpha. Tests start a tween, step frames of 1/16 s and compare the value
 * with the one worked out by hand, mostly with a linear ease so that progress equals elapsed time
 * over duration. Looping, killing and easing are driven by tables of cases, while the rest are
 * separate tests. Callbacks are recorded in the fixture's events list, and an easing case calls
 * Evaluate directly without stepping any frames.
 */
#include "TweenFixture.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::tween;
using tweentest::Group;
using tweentest::Swatch;

namespace {

class TweenControlTest : public tweentest::TweenTest {};

// Linear 0 -> 1 over 1 s with loops, sampled at a time.
struct LoopCase {
    // -1 repeats without end.
    int loops;
    LoopType type;
    // Number of 1/16 s frames to step before the value is read, so 20 means 1.25 s.
    int frame;
    float expected;
    // Whether the tween should still be alive then; a finite one is killed when its last loop
    // ends.
    bool active;
};

class LoopsTest : public tweentest::TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopsTest, ValueAtTime) {
    const LoopCase& c = GetParam();
    float v = 0;
    auto t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type);
    Frames(c.frame);
    EXPECT_FLOAT_EQ(v, c.expected);
    EXPECT_EQ(t->IsActive(), c.active);
}

// In both endless cases ten whole loops have passed after 10.25 s. That is an even number, so the
// yoyo is moving forwards again and gives the same 0.25 as the restarting one.
INSTANTIATE_TEST_SUITE_P(Tween, LoopsTest, ::testing::Values(
    LoopCase{3, LoopType::Yoyo, 8, 0.5f, true},       // 0.5 s, forwards
    LoopCase{3, LoopType::Yoyo, 20, 0.75f, true},     // 1.25 s, backwards
    LoopCase{3, LoopType::Yoyo, 36, 0.25f, true},     // 2.25 s, forwards again
    LoopCase{3, LoopType::Yoyo, 48, 1.f, false},      // odd count ends at the end value
    LoopCase{2, LoopType::Yoyo, 40, 0.f, false},      // even count ends back at the start
    LoopCase{2, LoopType::Restart, 20, 0.25f, true},
    LoopCase{-1, LoopType::Yoyo, 164, 0.25f, true},   // 10.25 s of an endless yoyo
    LoopCase{-1, LoopType::Restart, 164, 0.25f, true}));

TEST_F(TweenControlTest, EndlessRelativeTurnAddsToTheRotation) {
    Transform& spinner = MakeObject("spinner");
    spinner.SetLocalEulerAngles({0, 0, 30});
    // Relative makes 360 an amount to add to the starting 30 degrees. Half a turn in, the angle is
    // 30 + 180 = 210, and each new loop starts from 30 again, so the second sample is the same.
    DOLocalRotate(spinner, {0, 0, 360}, 3)->SetRelative()->SetEase(Ease::Linear)->SetLoops(-1);
    Frames(24);  // 1.5 s: half a turn
    EXPECT_FLOAT_EQ(spinner.localEulerAngles().z, 210.f);
    Frames(48);  // 4.5 s: half way through the second turn
    EXPECT_FLOAT_EQ(spinner.localEulerAngles().z, 210.f);
}

TEST_F(TweenControlTest, DelayCallbacksAndIntegerCountUp) {
    int shown = 0;
    auto t = Tweens::To([&] { return shown; }, [&](int v) { shown = v; }, 7, 1.f)
                 ->SetEase(Ease::Linear)->SetDelay(0.5f)
                 ->OnStart(Record("start"))->OnComplete(Record("complete"))->OnKill(Record("kill"));
    // 0.4375 s is still inside the 0.5 s delay: OnStart waits for the delay to end, and the value
    // is not written before that.
    Frames(7);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(shown, 0);
    Frames(9);  // 1.0 s: half way
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(shown, 4);  // 3.5 rounds to 4
    // Frame 24 is 1.5 s, the delay plus the full duration. Completion is recorded before the
    // automatic kill.
    Frames(8);
    EXPECT_EQ(shown, 7);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(t->IsActive());
}

struct KillCase {
    const char* name;
    // Passed to Kill: true jumps to the end value and runs OnComplete, false leaves the value
    // where it is.
    bool complete;
    float expected;
    std::vector<std::string> events;
};

class KillTest : public tweentest::TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, KillHalfWay) {
    const KillCase& c = GetParam();
    Transform& a = MakeObject("a");
    auto t = DOMoveX(a, 4, 1)->SetEase(Ease::Linear)->OnComplete(Record("complete"))->OnKill(Record("kill"));
    // Half of the 1 s move to 4, so x is 2 when the kill comes.
    Frames(8);
    t->Kill(c.complete);
    t->Kill(c.complete);  // a second kill does nothing
    // One more second would take a tween that was still running to 4 and record "complete", which
    // the plain case must not show.
    Frames(16);
    EXPECT_FLOAT_EQ(a.position().x, c.expected);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->IsPlaying());
    t->Play();  // a killed tween ignores its controls
    t->Restart();
    Frames(4);
    EXPECT_FLOAT_EQ(a.position().x, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tween, KillTest, ::testing::Values(
    KillCase{"Plain", false, 2.f, {"kill"}},
    KillCase{"Completing", true, 4.f, {"complete", "kill"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenControlTest, KillByTargetOrIdTouchesOnlyThose) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    float v = 0;
    DOMoveX(a, 1, 1);
    DOScale(a, 2, 1);
    DOMoveX(b, 1, 1);
    // This tween only has lambdas and no target object, so the id is the means to find it again.
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f)->SetId("popup");
    // The move and the scale both have a as their target. No frame has run yet, so a must still
    // have its starting position and scale later on.
    EXPECT_EQ(Tweens::KillTweensOf(&a), 2);
    EXPECT_EQ(Tweens::Kill("popup", true), 1);
    EXPECT_FLOAT_EQ(v, 1.f);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(Tweens::IsTweening(&b));
    Frames(4);
    EXPECT_EQ(a.position().x, 0.f);
    EXPECT_EQ(a.localScale().x, 1.f);
    EXPECT_GT(b.position().x, 0.f);
    // Only the move of b is left, as the tween with the id was completed and killed.
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 1);
}

TEST_F(TweenControlTest, DestroyedTargetStopsSilently) {
    GameObject* doomed = GameObject::Create("doomed");
    Transform& keep = MakeObject("keep");
    auto lone = DOMoveX(doomed->transform(), 5, 1)->OnComplete(Record("lone complete"));
    auto seq = Tweens::Sequence();
    seq->Append(DOScale(doomed->transform(), 3, 0.5f));
    seq->Append(DOMoveX(keep, 2, 0.5f));
    seq->OnComplete(Record("seq complete"));
    // After 0.125 s both the lone move and the sequence's scale are under way, so the object
    // disappears in the middle of two tweens.
    Frames(2);
    GameObject::Destroy(doomed);
    // 22 frames in all are 1.375 s, past the sequence's full 1 s. The part that belonged to the
    // destroyed object keeps its 0.5 s or less, and the move of keep still gets to its end.
    Frames(20);
    EXPECT_FALSE(lone->IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"seq complete"});  // the sequence carries on without it
    EXPECT_FLOAT_EQ(keep.position().x, 2.f);
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(log->Contains("rror"));
}

TEST_F(TweenControlTest, PausePlayGotoRestart) {
    Transform& a = MakeObject("a");
    // Without this the tween would be killed on reaching its end, and the Restart below would be
    // ignored.
    auto t = DOMoveX(a, 1, 1)->SetEase(Ease::Linear)->SetAutoKill(false);
    Frames(4);
    t->Pause();
    Frames(4);
    EXPECT_FLOAT_EQ(a.position().x, 0.25f);
    EXPECT_FALSE(t->IsPlaying());
    t->Play();
    Frames(4);
    EXPECT_FLOAT_EQ(a.position().x, 0.5f);
    // Goto writes the value at once and leaves the tween paused unless its second argument is
    // true.
    t->Goto(0.75f);
    EXPECT_FLOAT_EQ(a.position().x, 0.75f);
    EXPECT_FALSE(t->IsPlaying());
    t->Goto(1.f, true);
    Frames(2);
    EXPECT_TRUE(t->IsActive());  // no auto-kill: it stays at its end
    EXPECT_TRUE(t->IsComplete());
    t->Restart();
    EXPECT_EQ(a.position().x, 0.f);
    Frames(8);
    EXPECT_FLOAT_EQ(a.position().x, 0.5f);
}

TEST_F(TweenControlTest, PauseAllFreezesIndependentTweensToo) {
    Transform& a = MakeObject("a");
    // SetUpdate(true) frees the tween from the time scale but not from PauseAll, which stops it
    // and counts it.
    DOMoveX(a, 1, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    Frames(4);
    EXPECT_EQ(Tweens::PauseAll(), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(a.position().x, 0.25f);
    Tweens::PlayAll();
    Frames(4);
    EXPECT_FLOAT_EQ(a.position().x, 0.5f);
}

TEST_F(TweenControlTest, ColourAndAlphaShortcuts) {
    auto& go = MakeObject("v").gameObject();
    auto* swatch = go.AddComponent<Swatch>();
    auto* group = go.AddComponent<Group>();
    swatch->color = {1, 0, 0, 1};
    DOColor(*swatch, Color{0, 0, 1, 0.5f}, 1)->SetEase(Ease::Linear);
    // Swatch has a public colour field and Group an alpha()/SetAlpha pair; the same shortcut has
    // to work with either.
    DOFade(*group, 0, 1)->SetEase(Ease::Linear);
    Frames(8);
    EXPECT_FLOAT_EQ(swatch->color.r, 0.5f);
    EXPECT_FLOAT_EQ(swatch->color.b, 0.5f);
    EXPECT_FLOAT_EQ(swatch->color.a, 0.75f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    // The component is the target, not its object, so the fade of the group on the same object is
    // not counted.
    EXPECT_EQ(Tweens::KillTweensOf(swatch), 1);
}

TEST_F(TweenControlTest, RenderComponentsFadeAndStopWithTheirObject) {
    auto& go = MakeObject("logo").gameObject();
    auto* sprite = go.AddComponent<render::SpriteRenderer>();
    auto* text = go.AddComponent<render::TextMesh>();
    DOFade(*sprite, 0, 1)->SetEase(Ease::Linear);
    auto textFade = DOColor(*text, Color{0, 0, 0, 1}, 1)->SetEase(Ease::Linear);
    Frames(4);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
    EXPECT_FLOAT_EQ(text->color.r, 0.75f);
    // Only the text component goes, while its object and the sprite on it stay. The colour tween
    // has to end without touching the dead component, and the sprite's fade goes on to 1 - 5/16 =
    // 0.6875.
    GameObject::DestroyImmediate(text);
    Frames(1);
    EXPECT_FALSE(textFade->IsActive());
    EXPECT_FLOAT_EQ(sprite->color.a, 0.6875f);
}

TEST_F(TweenControlTest, InterfaceImagesTextsAndGroupsFade) {
    auto& go = MakeObject("panel").gameObject();
    auto* group = go.AddComponent<ui::CanvasGroup>();
    auto* image = GameObject::Create("image", &go)->AddComponent<ui::Image>();
    auto* text = GameObject::Create("text", &go)->AddComponent<ui::Text>();
    // Here alpha is a public field, unlike the function pair of the fixture's Group.
    DOFade(*group, 0, 1)->SetEase(Ease::Linear);
    DOFade(*image, 0.5f, 1)->SetEase(Ease::Linear);
    DOColor(*text, Color{1, 0, 0, 1}, 1)->SetEase(Ease::Linear);
    Frames(8);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 0.75f);
    EXPECT_FLOAT_EQ(text->color.g, 0.5f);
}

TEST_F(TweenControlTest, WorldAndLocalMovesUnderAParent) {
    Transform& parent = MakeObject("parent");
    parent.SetPosition({10, 0, 0});
    auto* child = GameObject::Create("child", &parent.gameObject());
    // Two tweens write the same child, one in world and one in local space. Each must leave the
    // other's axis alone: x ends at 10 + 2 = 12 and y at 4.
    DOMoveY(child->transform(), 4, 1)->SetEase(Ease::Linear);
    DOLocalMoveX(child->transform(), 2, 1)->SetEase(Ease::Linear);
    Frames(16);
    EXPECT_FLOAT_EQ(child->transform().position().x, 12.f);
    EXPECT_FLOAT_EQ(child->transform().position().y, 4.f);
}

TEST_F(TweenControlTest, CapacityIsKept) {
    Tweens::SetCapacity(500, 500);
    EXPECT_EQ(Tweens::Manager().TweenCapacity(), 500);
    EXPECT_EQ(Tweens::Manager().SequenceCapacity(), 500);
}

struct EaseCase {
    Ease ease;
    // Progress through the tween from 0 to 1, and the eased value, which may leave that range.
    float t, expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, KnownValues) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
}

// The In and Out forms mirror each other: InBounce at 0.5 is 1 - 0.765625 = 0.234375. The back and
// elastic curves go below 0 or above 1, so results must not be clamped. The ends of the
// exponential curves need exact values, since the bare formula 2^(-10) gives about 0.00098 there,
// outside the tolerance.
INSTANTIATE_TEST_SUITE_P(Tween, EaseTest, ::testing::Values(
    EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
    EaseCase{Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
    EaseCase{Ease::OutSine, 0.5f, 0.70711f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
    EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::InBounce, 0.5f, 0.234375f},
    EaseCase{Ease::InBounce, 1.f, 1.f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
    EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutElastic, 0.f, 0.f},
    EaseCase{Ease::OutElastic, 0.1f, 1.25f}, EaseCase{Ease::OutElastic, 1.f, 1.f},
    EaseCase{Ease::InOutBounce, 0.5f, 0.5f}, EaseCase{Ease::OutExpo, 1.f, 1.f}, EaseCase{Ease::InExpo, 0.f, 0.f},
    EaseCase{Ease::OutCirc, 0.f, 0.f}, EaseCase{Ease::InOutBack, 0.5f, 0.5f}));

} // namespace
