/*
 * Checks tween sequences by stepping the engine a known number of frames and comparing the
 * animated values and recorded callbacks with what the timeline predicts. SequenceTest builds one
 * shared timeline in SetUp and then samples, freezes or kills it, CallbackOrderTest builds a small
 * timeline per test, and InnerCompleteTest runs a table of layouts at several frame lengths.
 * Callbacks made by Record append to the fixture's events list, which shows both their order and
 * how often they ran. Time moves only when a test steps frames, so a check right after a call sees
 * that call's immediate effect.
 */
#include "TweenFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Time.h"

using namespace engine;
using namespace engine::tween;
using tweentest::Swatch;

namespace {

// The timeline lasts 3.7 s: three rounds of 0.3 s wait and 0.2 s growth, then a 0.2 s fade and a 2
// s count. A frame is 1/16 s, so frame n stands for n / 16 seconds.
class SequenceTest : public tweentest::TweenTest {
protected:
    // Stars that grow one after another, an icon that fades in, then a count-up.
    void SetUp() override {
        TweenTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            stars.push_back(&MakeObject("star" + std::to_string(i)));
            // Starting from zero makes a star that the timeline has not reached read exactly 0 in
            // the checks.
            stars.back()->SetLocalScale({0, 0, 0});
        }
        icon = MakeObject("icon").gameObject().AddComponent<Swatch>();
        // The half alpha differs from the fade's end value of 1, so a sample can tell an untouched
        // icon from a finished one.
        icon->color = {1, 1, 1, 0.5f};
        seq = Tweens::Sequence();
        for (int i = 0; i < 3; ++i) {
            // The wait comes before each star, which puts the three growth tweens at 0.3, 0.8 and
            // 1.3 s.
            seq->AppendInterval(0.3f);
            seq->Append(DOScale(*stars[i], 1.15f, 0.2f)->SetEase(Ease::InBounce)->OnComplete(Record("star" + std::to_string(i))));
        }
        seq->Append(DOFade(*icon, 1.f, 0.2f));
        // The count-up reads and writes the member through two lambdas instead of a target object.
        // Its OnUpdate keeps adding entries to events while it runs, so a test that lets it play
        // must count or search for other entries, not compare the whole list.
        seq->Append(Tweens::To([this] { return count; }, [this](int v) { count = v; }, 1000, 2.f)
                        ->OnUpdate(Record("count")));
        seq->OnComplete(Record("done"));
    }
    float Scale(int i) const { return stars[i]->localScale().x; }

    std::vector<Transform*> stars;
    Swatch* icon = nullptr;
    int count = 0;
    // Holding the handle lets a test still query the sequence after it has ended or been killed,
    // when IsActive() reports false.
    SequencePtr seq;
};

TEST_F(SequenceTest, TimelineSampledAtGameTimes) {
    // The frame is counted from the start of the test, not from the previous sample. The count is
    // checked as a range because it is a rounded integer in the middle of an eased run.
    struct Sample { int frame; float star0, star1, star2, alpha; int countLo, countHi; };
    // Stars grow at 0.3-0.5, 0.8-1.0, 1.3-1.5 s; the icon fades 1.5-1.7 s; the count runs 1.7-3.7 s.
    const Sample samples[] = {
        {4, 0, 0, 0, 0.5f, 0, 0},                 // 0.25 s: nothing reached yet
        {8, 1.15f, 0, 0, 0.5f, 0, 0},             // 0.5 s: first star done
        {17, 1.15f, 1.15f, 0, 0.5f, 0, 0},        // 1.0625 s
        {24, 1.15f, 1.15f, 1.15f, 0.5f, 0, 0},    // 1.5 s
        {28, 1.15f, 1.15f, 1.15f, 1, 0, 100},     // 1.75 s: icon done, count just begun
        {44, 1.15f, 1.15f, 1.15f, 1, 770, 780},   // 2.75 s: OutQuad at 0.525 is 0.774
        {60, 1.15f, 1.15f, 1.15f, 1, 1000, 1000}, // 3.75 s: all done
    };
    int at = 0;
    for (const Sample& s : samples) {
        // Only the difference is stepped, so the samples must stay in ascending order: going from
        // frame 8 to frame 17 runs 9 frames.
        Frames(s.frame - at);
        at = s.frame;
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        EXPECT_NEAR(Scale(0), s.star0, 1e-4f);
        EXPECT_NEAR(Scale(1), s.star1, 1e-4f);
        EXPECT_NEAR(Scale(2), s.star2, 1e-4f);
        EXPECT_NEAR(icon->color.a, s.alpha, 1e-4f);
        EXPECT_GE(count, s.countLo);
        EXPECT_LE(count, s.countHi);
    }
    // The last sample lies at 3.75 s, just past the 3.7 s end, and a sequence that completes is
    // killed unless SetAutoKill(false) was called.
    EXPECT_FALSE(seq->IsActive());
    EXPECT_EQ(std::count(events.begin(), events.end(), "done"), 1);
}

TEST_F(SequenceTest, MidTweenSamplesFollowTheEase) {
    Frames(7);  // 0.4375 s: the first star is 0.6875 through its InBounce
    // The tween's own progress is (0.4375 - 0.3) / 0.2 = 0.6875. The expected value comes from
    // Evaluate itself, so this checks how the sequence hands time to its tweens, not the shape of
    // the curve.
    EXPECT_NEAR(Scale(0), 1.15f * Evaluate(Ease::InBounce, 0.6875f), 1e-3f);
    EXPECT_EQ(Scale(1), 0.f);
}

TEST_F(SequenceTest, FrozenAtTimeScaleZeroWhileAnIndependentOneRuns) {
    Transform& free = MakeObject("free");
    // SetUpdate(true) makes this tween ignore the time scale, so it goes on while the sequence
    // stands still.
    auto independent = DOMoveX(free, 10.f, 1.f)->SetEase(Ease::Linear)->SetUpdate(true);
    Time::SetTimeScale(0);
    // 32 frames are 2 s of real time, twice what the independent tween needs and enough for the
    // first star to have grown if scaled time were leaking through.
    Frames(32);
    EXPECT_EQ(Scale(0), 0.f);
    // A zero time scale is not a pause: the sequence still counts as playing, but its elapsed time
    // does not move.
    EXPECT_TRUE(seq->IsPlaying());
    EXPECT_EQ(seq->Elapsed(), 0.f);
    EXPECT_FLOAT_EQ(free.position().x, 10.f);
    EXPECT_FALSE(independent->IsActive());
    Time::SetTimeScale(1);
    // The sequence starts from 0 s here, so 8 frames bring it to 0.5 s, the end of the first star.
    Frames(8);
    EXPECT_NEAR(Scale(0), 1.15f, 1e-4f);
}

TEST_F(SequenceTest, KillWithoutCompleteLeavesValuesWhereTheyAre) {
    // At 0.75 s the first star is done and the second, due at 0.8 s, has not begun.
    Frames(12);  // 0.75 s
    seq->Kill();
    // Another 3.75 s would carry a sequence that was still alive past its end, so unchanged values
    // show that the kill held.
    Frames(60);
    EXPECT_NEAR(Scale(0), 1.15f, 1e-4f);
    EXPECT_EQ(Scale(1), 0.f);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "done") == events.end());
}

TEST_F(SequenceTest, KillWithCompleteJumpsEverythingToTheEnd) {
    Frames(12);
    // The first star completed at 0.5 s and left its entry; clearing leaves only what Kill(true)
    // itself records.
    events.clear();
    seq->Kill(true);
    // No frame is stepped after the kill, so the end values must be written inside the call,
    // including those of tweens that had not started yet.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Scale(i), 1.15f, 1e-4f);
    EXPECT_FLOAT_EQ(icon->color.a, 1.f);
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(events, std::vector<std::string>{"done"});  // inner callbacks do not run
}

class CallbackOrderTest : public tweentest::TweenTest {};

// Covers callbacks placed by Append, Insert and by the tweens themselves. A runs 0-0.5 s, cb1 sits
// at 0.5 s, and B takes 0.5-1.0 s with its delay filling the first half.
TEST_F(CallbackOrderTest, CallbacksRunInTimelineOrder) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    auto seq = Tweens::Sequence();
    seq->InsertCallback(0, Record("cb0"));
    seq->Append(DOMoveX(a, 1, 0.5f)->OnStart(Record("A start"))->OnComplete(Record("A done")));
    seq->AppendCallback(Record("cb1"));
    seq->Append(DOMoveX(b, 1, 0.25f)->SetDelay(0.25f)->OnStart(Record("B start"))->OnComplete(Record("B done")));
    // Added last but placed at 0.25 s, so it has to run in the middle of A: position on the
    // timeline decides, not the order of the calls.
    seq->InsertCallback(0.25f, Record("mid"));
    seq->OnStart(Record("seq start"))->OnComplete(Record("seq done"))->OnKill(Record("seq kill"));
    // B's delay counts towards the length: 0.5 + 0.25 + 0.25 = 1.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.f);
    Frames(4);  // 0.25 s
    EXPECT_EQ(events, (std::vector<std::string>{"seq start", "cb0", "A start", "mid"}));
    Frames(4);  // 0.5 s
    // A ends at the same moment that cb1 is due. The tween's completion comes first, so cb1 is the
    // latest entry.
    EXPECT_EQ(events.back(), "cb1");
    Frames(4);  // 0.75 s: B's delay just ended
    EXPECT_EQ(events.back(), "B start");
    Frames(4);
    EXPECT_EQ(events, (std::vector<std::string>{"seq start", "cb0", "A start", "mid", "A done", "cb1", "B start",
                                                "B done", "seq done", "seq kill"}));
}

// The callbacks change the set of running tweens while the sequence is being updated. The tween
// started inside the first one is independent of the sequence and must survive its kill.
TEST_F(CallbackOrderTest, CallbacksMayKillTheSequenceOrStartNewTweens) {
    Transform& a = MakeObject("a");
    Transform& c = MakeObject("c");
    SequencePtr seq = Tweens::Sequence();
    TweenPtr later;
    // The lambdas capture the local handles by reference, which works because the frames that run
    // them are stepped before this function returns.
    seq->AppendCallback([&] {
        events.push_back("first");
        later = DOMoveX(c, 1, 0.25f)->SetEase(Ease::Linear)->OnComplete(Record("later done"));
    });
    seq->AppendInterval(0.25f);
    // The kill happens at 0.25 s, where the next callback and the move are also due. Neither may
    // run after it, so "never" stays unrecorded and a stays at 0.
    seq->AppendCallback([&] { events.push_back("killer"); seq->Kill(); });
    seq->AppendCallback(Record("never"));
    seq->Append(DOMoveX(a, 5, 1));
    Frames(8);
    EXPECT_EQ(events, (std::vector<std::string>{"first", "killer", "later done"}));
    EXPECT_FLOAT_EQ(c.position().x, 1.f);
    EXPECT_EQ(a.position().x, 0.f);
}

TEST_F(CallbackOrderTest, CompletingItselfFromItsOwnCallbackEndsOnce) {
    Transform& a = MakeObject("a");
    SequencePtr seq = Tweens::Sequence();
    // Kill(true) is called from inside the update that it ends, so completion could be reached
    // twice: once by the call and once as the update carries on. The check below allows one
    // "done".
    seq->AppendCallback([&] { seq->Kill(true); });
    seq->Append(DOMoveX(a, 5, 1)->OnComplete(Record("inner done")));
    seq->OnComplete(Record("done"));
    Frames(2);
    EXPECT_FLOAT_EQ(a.position().x, 5.f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "done"), 1);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(CallbackOrderTest, ZeroLengthSequenceRunsItsCallbacksAndCompletes) {
    auto seq = Tweens::Sequence();
    seq->AppendCallback(Record("a"))->AppendCallback(Record("b"));
    seq->OnComplete(Record("done"));
    // With a length of 0 the start and the end fall in the same frame. Callbacks that share a
    // position run in the order they were added.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "done"}));
}

TEST_F(CallbackOrderTest, PrependAndJoinPlaceItems) {
    Transform& a = MakeObject("a");
    Transform& b = MakeObject("b");
    auto seq = Tweens::Sequence();
    seq->Append(DOMoveX(a, 1, 0.5f)->SetEase(Ease::Linear));
    // Join gives this tween the start of the one appended before it, so the two run side by side.
    seq->Join(DOMoveY(b, 1, 0.5f)->SetEase(Ease::Linear));
    // Prepending moves what is already there: both tweens now run 0.25-0.75 s. The insert below
    // comes after it and so keeps its place at 0.
    seq->PrependInterval(0.25f);
    seq->Insert(0, DOMoveZ(b, 2, 0.25f)->SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(seq->Duration(), 0.75f);
    Frames(4);  // 0.25 s
    EXPECT_FLOAT_EQ(b.position().z, 2.f);
    EXPECT_EQ(a.position().x, 0.f);
    Frames(4);  // 0.5 s
    EXPECT_FLOAT_EQ(a.position().x, 0.5f);
    EXPECT_FLOAT_EQ(b.position().y, 0.5f);
}

TEST_F(CallbackOrderTest, AFadeThatStartsLaterRunsFromTheValueItFinds) {
    auto* logo = MakeObject("logo").gameObject().AddComponent<Swatch>();
    logo->color.a = 0;
    auto seq = Tweens::Sequence();
    // The fade in runs 0.5-1.0 s and the fade out 1.5-2.0 s. The logo is transparent while both
    // are built, so a start value read at that point would make the second go from 0 to 0 and
    // never show.
    seq->Insert(0.5f, DOFade(*logo, 1, 0.5f));
    seq->Insert(1.5f, DOFade(*logo, 0, 0.5f)->SetEase(Ease::Linear));
    Frames(26);  // 1.625 s: a quarter into the fade out, from 1
    EXPECT_NEAR(logo->color.a, 0.75f, 1e-4f);
}

TEST_F(CallbackOrderTest, YoyoSequenceReplaysItsTweensBackwards) {
    Transform& a = MakeObject("a");
    auto seq = Tweens::Sequence();
    seq->Append(DOMoveX(a, 1, 0.5f)->SetEase(Ease::Linear));
    seq->Append(DOMoveY(a, 1, 0.5f)->SetEase(Ease::Linear));
    // One pass lasts 1 s, so the return runs from 1 s to 2 s. At 1.25 s the timeline position is
    // 0.75 s, half way through the second tween.
    seq->SetLoops(2, LoopType::Yoyo);
    Frames(20);  // 1.25 s: going back through the second tween
    EXPECT_FLOAT_EQ(a.position().x, 1.f);
    EXPECT_FLOAT_EQ(a.position().y, 0.5f);
    Frames(12);
    EXPECT_FLOAT_EQ(a.position().x, 0.f);
    EXPECT_FLOAT_EQ(a.position().y, 0.f);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(CallbackOrderTest, GotoIsSilentAndRestartReplaysWithCallbacks) {
    Transform& a = MakeObject("a");
    auto seq = Tweens::Sequence();
    seq->AppendCallback(Record("begin"));
    seq->Append(DOMoveX(a, 1, 0.5f)->SetEase(Ease::Linear)->OnComplete(Record("x done")));
    seq->Append(DOMoveY(a, 1, 0.5f)->SetEase(Ease::Linear));
    seq->SetAutoKill(false);
    // Goto passes over the "begin" callback and the end of the x tween, writes both values at once
    // and leaves the sequence paused.
    seq->Goto(0.75f);
    EXPECT_FLOAT_EQ(a.position().x, 1.f);
    EXPECT_FLOAT_EQ(a.position().y, 0.5f);
    EXPECT_TRUE(events.empty());
    Frames(4);  // paused by Goto
    EXPECT_FLOAT_EQ(a.position().y, 0.5f);
    seq->Restart();
    // Restart puts the values back before any frame is stepped, and it also lifts the pause left
    // by Goto.
    EXPECT_EQ(a.position().x, 0.f);
    EXPECT_EQ(a.position().y, 0.f);
    Frames(16);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "x done"}));
    // Complete and still active is the state that SetAutoKill(false) allows; by default the
    // sequence would be killed here.
    EXPECT_TRUE(seq->IsComplete());
    EXPECT_TRUE(seq->IsActive());
}

TEST_F(CallbackOrderTest, RestartLoopsRewindAndRerunCallbacks) {
    Transform& a = MakeObject("a");
    auto seq = Tweens::Sequence();
    seq->AppendCallback(Record("begin"));
    seq->Append(DOMoveX(a, 1, 0.5f)->SetEase(Ease::Linear));
    seq->Append(DOMoveY(a, 1, 0.5f)->SetEase(Ease::Linear));
    seq->SetLoops(2);
    Frames(20);  // 1.25 s: second loop, halfway through the first tween
    EXPECT_FLOAT_EQ(a.position().x, 0.5f);
    // The first loop left y at 1, so a 0 here shows that the new loop rewinds tweens it has not
    // reached yet.
    EXPECT_FLOAT_EQ(a.position().y, 0.f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "begin"), 2);
}

// Every inner tween completes once per loop of its sequence, whatever the frame length and
// however the start and end times round (0.3 + 0.2 and friends are not exact in floats).
struct InnerCase {
    const char* name;
    // Length of one step in seconds, passed to Step in place of the fixture's usual 1/16 s.
    double frame;
    int loops;
    // Builds the sequence from tweens that record their name when they complete.
    std::function<void(SequencePtr&, const std::function<TweenPtr(const char*, float)>&)> build;
    // Names that must be recorded exactly once per loop; they have to match those passed to the
    // maker in build.
    std::vector<std::string> inner;
    // GoogleTest finds this through the argument type and prints the case by name instead of
    // dumping its bytes.
    friend void PrintTo(const InnerCase& c, std::ostream* os) { *os << c.name; }
};

class InnerCompleteTest : public tweentest::TweenTest, public ::testing::WithParamInterface<InnerCase> {};

TEST_P(InnerCompleteTest, EveryInnerTweenCompletesOncePerLoop) {
    const InnerCase& c = GetParam();
    Transform& t = MakeObject("t");
    auto make = [&](const char* name, float seconds) -> TweenPtr {
        return DOMoveX(t, 1, seconds)->OnComplete(Record(name));
    };
    auto seq = Tweens::Sequence();
    c.build(seq, make);
    seq->SetLoops(c.loops);
    seq->OnComplete(Record("seq"));
    // The length is read after SetLoops because it has to cover all loops. Two spare frames absorb
    // rounding: 0.5 s at 0.07 s a frame gives 7.14, rounded up to 8, so 10 frames run.
    const int frames = static_cast<int>(std::ceil(seq->Duration() / c.frame)) + 2;
    Step(frames, c.frame);
    EXPECT_FALSE(seq->IsActive());
    for (const std::string& name : c.inner)
        EXPECT_EQ(std::count(events.begin(), events.end(), name), c.loops) << name;
    EXPECT_EQ(std::count(events.begin(), events.end(), "seq"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InnerCompleteTest,
    ::testing::Values(
        InnerCase{"AppendsAfterIntervals", 1.0 / 60, 1,
                  [](SequencePtr& s, auto& make) {
                      for (const char* n : {"a", "b", "c"}) s->AppendInterval(0.3f)->Append(make(n, 0.2f));
                      s->Append(make("d", 0.2f))->Append(make("e", 2.f));
                  },
                  {"a", "b", "c", "d", "e"}},
        InnerCase{"AppendsOnExactFrames", 1.0 / 16, 1,
                  [](SequencePtr& s, auto& make) {
                      // Steps of 1/16 s land on the nominal ends at 0.5, 1.0 and 1.5 s, where a
                      // rounding error in the summed times could skip a completion or repeat it.
                      for (const char* n : {"a", "b", "c"}) s->AppendInterval(0.3f)->Append(make(n, 0.2f));
                  },
                  {"a", "b", "c"}},
        InnerCase{"Joins", 1.0 / 30, 1,
                  [](SequencePtr& s, auto& make) {
                      // All three start together and end at 0.3, 0.2 and 0.7 s, so they complete
                      // in a different order from the one they were added in.
                      s->Append(make("a", 0.3f))->Join(make("b", 0.2f))->Join(make("c", 0.7f));
                      s->Append(make("d", 0.1f))->Join(make("e", 0.1f));
                  },
                  {"a", "b", "c", "d", "e"}},
        InnerCase{"InsertsWithDelays", 1.0 / 60, 1,
                  [](SequencePtr& s, auto& make) {
                      s->Insert(0.1f, make("a", 0.7f));
                      // The delay moves the start to 0.5 s and the end to 0.95 s.
                      s->Insert(0.35f, make("b", 0.45f)->SetDelay(0.15f));
                      s->Insert(0.f, make("c", 0.8f));
                      // Starts at 0.8 s, where both a (0.1 + 0.7) and c (0 + 0.8) end by sums that
                      // may round differently.
                      s->Insert(0.8f, make("d", 0.3f));
                  },
                  {"a", "b", "c", "d"}},
        InnerCase{"RestartLoops", 1.0 / 60, 3,
                  [](SequencePtr& s, auto& make) { s->Append(make("a", 0.3f))->Append(make("b", 0.2f))->AppendInterval(0.1f); },
                  {"a", "b"}},
        InnerCase{"InnerTweenWithLoops", 0.07, 1,
                  [](SequencePtr& s, auto& make) {
                      // The three loops of a belong to the tween, not to the sequence: it fills
                      // 0.3 s and still completes once.
                      s->Append(make("a", 0.1f)->SetLoops(3))->Append(make("b", 0.2f));
                  },
                  {"a", "b"}}),
    [](const ::testing::TestParamInfo<InnerCase>& info) { return std::string(info.param.name); });

} // namespace
