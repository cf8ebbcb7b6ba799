/*
 * Checks what happens when the game reports an event: which triggers are chosen, in what order
 * they run, which limits hold them back, and what the caller is told. Most tests write a
 * configuration, start a manager and fire events, then compare the GUIDs recorded by the fake
 * dispatch with the answers received. By default the fake completes a show at once; with hold set,
 * the test keeps the completion and decides when the advert closes. That second mode drives the
 * cases about overlapping runs, late or repeated completions and a destroyed manager.
 */
#include "MonetisationFixture.h"

namespace mmtest {
namespace {

// ---- view caps over the fake clock ----

struct CapStep {
    // Applied before the run, so it is the time since the previous step.
    long long advanceSeconds;
    bool shown;
};

struct CapCase {
    const char* name;
    ConfiguredTrigger trigger;
    std::vector<CapStep> steps;
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }


class CapsTest : public MonetisationTest, public ::testing::WithParamInterface<CapCase> {};

// Plays the steps against a single manager, so counters and stamps carry over from one step to the
// next. A run held back by a limit still answers true once; the limits decide about the show and
// not about the answer.
TEST_P(CapsTest, EachRunPassesOrFailsItsCaps) {
    ConfiguredTrigger configured = GetParam().trigger;
    // A fixed GUID saves the manager from having to assign one.
    configured.guid = "cap-guid";
    WriteConfig({configured});
    Start();
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const CapStep& step = GetParam().steps[i];
        clock->Advance(step.advanceSeconds);
        // The dispatch list keeps growing over the steps, so each step is judged by the
        // difference.
        const size_t before = dispatch->shown.size();
        Answers answers;
        // The trigger has an empty SubTriggerID and so matches the sub trigger 5 as well.
        manager->EventTrigger("LevelStart", "5", answers.Callback());
        EXPECT_EQ(answers.calls, 1) << "run " << i;
        EXPECT_TRUE(answers.last) << "run " << i;
        EXPECT_EQ(dispatch->shown.size() - before, step.shown ? 1u : 0u) << "run " << i;
    }
}

ConfiguredTrigger Caps(int frequency, int timeCap, int timeMax, int minSeconds) {
    ConfiguredTrigger t;
    t.Frequency = frequency;
    t.TimeCap = timeCap;
    t.TimeMaxFrequency = timeMax;
    t.MinSecondsSinceLastView = minSeconds;
    return t;
}

// In TwoViewsPerHour the runs fall at 0, 10, 20 and three times at 3620 seconds: two views use up
// the window, the run at 20 is refused, and the later runs get a new window with two more. In
// FirstRunOnlyStampsTheTimeOut the runs fall at 0, 61, 91 and 121. The view at 61 sets the stamp,
// 30 seconds are too few, and exactly 60 are enough, so the refused run at 91 did not move the
// stamp.
INSTANTIATE_TEST_SUITE_P(
    Table, CapsTest,
    ::testing::Values(
        CapCase{"EverySecondRun", Caps(2, -1, -1, -1), {{0, false}, {0, true}, {0, false}, {0, true}}},
        CapCase{"FrequencyZeroNeverPasses", Caps(0, -1, -1, -1), {{0, false}, {0, false}}},
        CapCase{"NegativeFrequencyNeverPasses", Caps(-3, -1, -1, -1), {{0, false}, {0, false}}},
        CapCase{"FirstRunOnlyStampsTheTimeOut",
                Caps(1, -1, -1, 60),
                {{0, false}, {61, true}, {30, false}, {30, true}}},
        CapCase{"TwoViewsPerHour",
                Caps(1, 3600, 2, -1),
                {{0, true}, {10, true}, {10, false}, {3600, true}, {0, true}, {0, false}}},
        CapCase{"WindowWithoutMaximumNeverPasses", Caps(1, 3600, -1, -1), {{0, false}, {4000, false}}},
        CapCase{"MaximumWithoutWindowAlwaysPasses", Caps(1, -1, 0, -1), {{0, true}, {0, true}}},
        CapCase{"ZeroViewsPerWindow", Caps(1, 60, 0, -1), {{0, false}, {100, false}}},
        // The time-out is only looked at on runs that pass the frequency, so its stamp
        // is made on the second run.
        CapCase{"FrequencyBeforeTimeOut",
                Caps(2, -1, -1, 60),
                {{0, false}, {100, false}, {0, false}, {61, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The count must reach the file with every run, including those that show nothing, or closing the
// game would lose progress towards the next show.
TEST_F(MonetisationTest, RunCountIsInTheSettingsFileAfterEachRun) {
    ConfiguredTrigger configured;
    configured.guid = "g";
    configured.Frequency = 2;
    WriteConfig({configured});
    Start();
    // With Frequency 2 the first run stores 1 and is held back, the second stores 2 and shows, and
    // the third starts again at 1.
    for (int expected : {1, 2, 1}) {
        manager->EventTrigger("LevelStart", "", nullptr);
        const json settings = Settings();
        ASSERT_EQ(settings["Frequencies"].size(), 1u);
        EXPECT_EQ(settings["Frequencies"][0]["TriggerGUID"], "g");
        EXPECT_EQ(settings["Frequencies"][0]["TimesViewed"], expected);
    }
}

TEST_F(MonetisationTest, TimeWindowResetIsStampedInTheSettings) {
    ConfiguredTrigger configured;
    configured.guid = "g";
    configured.TimeCap = 3600;
    // With one view per window, the second show is possible just because the window was reset.
    configured.TimeMaxFrequency = 1;
    WriteConfig({configured});
    Start();
    manager->EventTrigger("LevelStart", "", nullptr);
    // 3600 + 420 + 9 is 4029 seconds, or 1 hour, 7 minutes and 9 seconds, which takes 14:00:00 to
    // 15:07:09.
    clock->Advance(3600 + 7 * 60 + 9);
    manager->EventTrigger("LevelStart", "", nullptr);
    // Taken as a copy, because the document returned by Settings is gone after this statement.
    const json window = Settings()["TimeFrequencies"][0];
    EXPECT_EQ(window["DateTimeSinceLastReset"], "05/03/2026 15:07:09");
    // The reset clears the old view before the new one is counted, so the value is 1 and not 2.
    EXPECT_EQ(window["TimesViewed"], 1);
    EXPECT_EQ(dispatch->shown.size(), 2u);
}

// The override is looked at before the frequency. Skipped runs therefore leave no counter behind,
// and the trigger's rhythm is not disturbed by them. The caller still gets true.
TEST_F(MonetisationTest, OverriddenTriggerIsSkippedWithoutCounting) {
    ConfiguredTrigger configured;
    configured.guid = "g";
    WriteConfig({configured});
    Start();
    manager->SetEventOverride(mm::MonetisationType::Advert, "Interstitial");
    Answers answers;
    manager->EventTrigger("LevelStart", "", answers.Callback());
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.last);
    EXPECT_TRUE(dispatch->shown.empty());
    EXPECT_TRUE(Settings()["Frequencies"].empty());
}

// ---- which triggers run, and in which order ----

struct SelectionCase {
    const char* name;
    std::vector<ConfiguredTrigger> triggers;
    std::string triggerID;
    std::string subTriggerID;
    // GUIDs in the order they are shown; an empty list means that nothing matched.
    std::vector<std::string> expectedOrder;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }


class SelectionTest : public MonetisationTest, public ::testing::WithParamInterface<SelectionCase> {};

// The fake completes each show at once, so a single event runs through the whole selection before
// EventTrigger returns, and the caller is answered once at the end.
TEST_P(SelectionTest, RunsTheMatchingTriggersInPriorityOrder) {
    WriteConfig(GetParam().triggers);
    Start();
    Answers answers;
    manager->EventTrigger(GetParam().triggerID, GetParam().subTriggerID, answers.Callback());
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(dispatch->shown, GetParam().expectedOrder);
}

// Leaves the limits at their passing defaults, so in these tests matching and priority alone
// decide about a show.
ConfiguredTrigger Sub(std::string id, std::string sub, std::string guid, int priority = 0) {
    ConfiguredTrigger t;
    t.TriggerID = std::move(id);
    t.SubTriggerID = std::move(sub);
    t.guid = std::move(guid);
    t.Priority = priority;
    return t;
}

// A trigger with the exact sub trigger hides the ranges, but triggers with an empty one join in
// either way. For 20, the range 10-20 matches and 21-30 does not. A range with a word for a bound
// or with a single number is passed over, while 10-20-30 still matches 15. Priorities 5, 10, 5, 10
// for a, b, c, d give b, d, a, c: higher first, equal ones in file order.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionTest,
    ::testing::Values(
        SelectionCase{"ExactMatchHidesRanges",
                      {Sub("LevelStart", "12", "exact"), Sub("LevelStart", "Range=10-20", "range"),
                       Sub("LevelStart", "", "any")},
                      "LevelStart", "12", {"exact", "any"}},
        SelectionCase{"RangeWhenNoExactMatch",
                      {Sub("LevelStart", "Range=10-20", "range"), Sub("LevelStart", "", "any")},
                      "LevelStart", "12", {"range", "any"}},
        SelectionCase{"RangeBoundsAreInclusive",
                      {Sub("LevelStart", "Range=10-20", "range"), Sub("LevelStart", "Range=21-30", "next")},
                      "LevelStart", "20", {"range"}},
        SelectionCase{"OutsideTheRange",
                      {Sub("LevelStart", "Range=10-20", "range"), Sub("LevelStart", "", "any")},
                      "LevelStart", "25", {"any"}},
        SelectionCase{"MalformedRangeIsPassedOver",
                      {Sub("LevelStart", "Range=ten-20", "bad"), Sub("LevelStart", "Range=15", "half"),
                       Sub("LevelStart", "Range=10-20-30", "extra")},
                      "LevelStart", "15", {"extra"}},
        SelectionCase{"NonNumericSubTriggerSkipsRanges",
                      {Sub("LevelStart", "Range=10-20", "range"), Sub("LevelStart", "", "any")},
                      "LevelStart", "b.1", {"any"}},
        SelectionCase{"HighestPriorityFirstTiesInFileOrder",
                      {Sub("LevelFinish", "", "a", 5), Sub("LevelFinish", "", "b", 10), Sub("LevelFinish", "", "c", 5),
                       Sub("LevelFinish", "", "d", 10)},
                      "LevelFinish", "", {"b", "d", "a", "c"}},
        SelectionCase{"PriorityAcrossExactAndEmpty",
                      {Sub("LevelStart", "3", "exact", 1), Sub("LevelStart", "", "any", 9)},
                      "LevelStart", "3", {"any", "exact"}},
        SelectionCase{"AppStartMatchesOnlyEmptySubTrigger",
                      {Sub("AppStart", "", "plain"), Sub("AppStart", "x", "other"), Sub("LevelStart", "", "level")},
                      "AppStart", "", {"plain"}},
        SelectionCase{"OtherEventsDoNotMatch", {Sub("LevelFinish", "", "finish")}, "LevelRestart", "4", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonetisationTest, AppStartDoesNotWaitForTheUpdateCheck) {
    WriteConfig({Sub("AppStart", "", "a"), Sub("LevelStart", "", "l")});
    Start();
    // Created after Start, so that checks logged during start-up are not counted.
    engine::LogCapture log;
    manager->EventTrigger("AppStart", "", nullptr);
    // The app start event must run without the update check in front of it, while the next event
    // does trigger one.
    EXPECT_EQ(log.Count("[MM] CheckFilesForUpdate"), 0);
    manager->EventTrigger("LevelStart", "", nullptr);
    EXPECT_EQ(log.Count("[MM] CheckFilesForUpdate"), 1);
    EXPECT_EQ(dispatch->shown, (std::vector<std::string>{"a", "l"}));
}

TEST_F(MonetisationTest, PassedTriggerIsTrackedWithItsIdsAndTestGroup) {
    WriteConfig({Sub("LevelStart", "7", "g")});
    Start();
    manager->EventTrigger("LevelStart", "7", nullptr);
    // Also protects the next line, since back on an empty list is undefined.
    ASSERT_EQ(analytics->Count("MonetisationTrigger"), 1);
    const auto& [name, parameters] = analytics->events.back();
    // Values are passed as text. The group is -1 because no stored settings have assigned another.
    EXPECT_EQ(parameters, (mm::AnalyticsParameters{{"TriggerType", "LevelStart"}, {"TriggerSubType", "7"},
                                                    {"TestGroup", "-1"}}));
}

// ---- the value a run hands its caller ----

struct ValueCase {
    const char* name;
    std::vector<bool> advertResults; // results of the adverts shown, in order
    // Applies to the trigger with the lower priority, which runs last.
    int secondFrequency;             // 0: the second trigger is skipped by its cap
    bool expected;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }


class RunValueTest : public MonetisationTest, public ::testing::WithParamInterface<ValueCase> {};

// The result travels along the run: a shown trigger replaces it, a skipped one passes it on
// unchanged, and it begins as true.
TEST_P(RunValueTest, CallerGetsTheLastTriggersValue) {
    ConfiguredTrigger first = Sub("LevelStart", "", "first", 2);
    ConfiguredTrigger second = Sub("LevelStart", "", "second", 1);
    second.Frequency = GetParam().secondFrequency;
    // No results means that no advert may be shown, so the first trigger is blocked as well.
    if (GetParam().advertResults.empty()) first.Frequency = 0;
    // Written in reverse, so that the order of the run comes from the priorities and not from the
    // file.
    WriteConfig({second, first});
    Start();
    dispatch->results.assign(GetParam().advertResults.begin(), GetParam().advertResults.end());
    Answers answers;
    manager->EventTrigger("LevelStart", "", answers.Callback());
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(answers.last, GetParam().expected);
}

// In the first case the advert reports false and the second trigger is skipped, so false reaches
// the caller. With true followed by false the later value wins. With both skipped, the initial
// true remains.
INSTANTIATE_TEST_SUITE_P(Table, RunValueTest,
                         ::testing::Values(ValueCase{"SkippedTriggerPassesFalseOn", {false}, 0, false},
                                           ValueCase{"ShownTriggerReplacesFalse", {false, true}, 1, true},
                                           ValueCase{"LastShownFalseWins", {true, false}, 1, false},
                                           ValueCase{"AllSkippedIsTrue", {}, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// What counts as a real show is that the completion comes after DisplayAd has returned. The same
// configuration is run twice, first with a held completion and then with an immediate one.
TEST_F(MonetisationTest, DontShowAfterThisHoldsBackOnlyAfterARealShow) {
    ConfiguredTrigger first = Sub("LevelFinish", "", "first", 2);
    first.DontShowAnyTriggersAfterThis = true;
    WriteConfig({first, Sub("LevelFinish", "", "second", 1)});
    Start();

    // On screen, then closed: the second is skipped and the caller gets the first's result.
    dispatch->hold = true;
    Answers shown;
    manager->EventTrigger("LevelFinish", "", shown.Callback());
    EXPECT_EQ(manager->CurrentState(), mm::MonetisationManager::State::DisplayingItem);
    // Switched off before the release, so a wrongly started second trigger would complete at once
    // and appear in the list.
    dispatch->hold = false;
    // Empties the slot before calling, so that a completion stored during the call is not wiped
    // afterwards.
    std::exchange(dispatch->pending, nullptr)(false);
    EXPECT_EQ(shown.calls, 1);
    EXPECT_FALSE(shown.last);
    EXPECT_EQ(dispatch->shown, (std::vector<std::string>{"first"}));
    // The hold-back ends with its run; the manager accepts the next event.
    EXPECT_TRUE(manager->IsReady());

    // Completed at once (no advert): the second still runs in the next run.
    dispatch->shown.clear();
    Answers atOnce;
    manager->EventTrigger("LevelFinish", "", atOnce.Callback());
    EXPECT_EQ(atOnce.calls, 1);
    EXPECT_EQ(dispatch->shown, (std::vector<std::string>{"first", "second"}));
}

// ---- runs that need no advert complete once, at once ----

struct OnceCase {
    const char* name;
    // False leaves the manager built and wired but not started, so its configuration has not been
    // read.
    bool init;
    std::string triggerID;
    ConfiguredTrigger trigger;
    bool withDispatch = true;
};
void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }


class CompletesOnceTest : public MonetisationTest, public ::testing::WithParamInterface<OnceCase> {};

// A caller waits for the answer before it goes on, so runs that show nothing must answer within
// the call. The checks directly after EventTrigger would miss a delayed answer.
TEST_P(CompletesOnceTest, AnswersTrueOnceBeforeReturning) {
    WriteConfig({GetParam().trigger});
    Make();
    // Done before Init, so the manager has no dispatch from the start. The fixture keeps its own
    // fake, whose list can still be checked.
    if (!GetParam().withDispatch) manager->SetAdvertDispatch(nullptr);
    if (GetParam().init) manager->Init("google", nullptr);
    Answers answers;
    manager->EventTrigger(GetParam().triggerID, "", answers.Callback());
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.last);
    EXPECT_TRUE(dispatch->shown.empty());
    // A request before Init must not change the state, and one after it must leave the manager
    // ready for the next.
    EXPECT_EQ(manager->CurrentState(),
              GetParam().init ? mm::MonetisationManager::State::Ready : mm::MonetisationManager::State::None);
    manager->EventTrigger(GetParam().triggerID, "", nullptr); // no callback: nothing to call
}

ConfiguredTrigger OfType(std::string id, int frequency, std::string eventID = "Advert", std::string subEventID = "Interstitial") {
    ConfiguredTrigger t;
    t.TriggerID = std::move(id);
    t.guid = "g";
    t.Frequency = frequency;
    t.EventID = std::move(eventID);
    t.SubEventID = std::move(subEventID);
    return t;
}

// Each case removes one condition for a show: the start, a matching trigger, a passing frequency,
// the dispatch, or an event the manager can show as an advert. The triggers otherwise use
// frequency 1, so the limits do not hide the reason under test.
INSTANTIATE_TEST_SUITE_P(
    Table, CompletesOnceTest,
    ::testing::Values(OnceCase{"NoConfig", false, "AppStart", OfType("AppStart", 1)},
                      OnceCase{"NotReady", false, "LevelStart", OfType("LevelStart", 1)},
                      OnceCase{"NoMatchingTrigger", true, "LevelRestart", OfType("LevelStart", 1)},
                      OnceCase{"AllSkipped", true, "LevelStart", OfType("LevelStart", 0)},
                      OnceCase{"NoAdvert", true, "LevelStart", OfType("LevelStart", 1), false},
                      OnceCase{"NotAnAdvertFormat", true, "LevelStart", OfType("LevelStart", 1, "advert", "Banner")},
                      OnceCase{"NotAnAdvert", true, "LevelStart", OfType("LevelStart", 1, "Popup")}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a second request while a run is on screen ----

TEST_F(MonetisationTest, SecondRequestWhileShowingIsAnsweredAndTheFirstGetsItsAdvert) {
    WriteConfig({Sub("LevelStart", "", "level")});
    Start();
    dispatch->hold = true;
    Answers first, second;
    manager->EventTrigger("LevelStart", "", first.Callback());
    manager->EventTrigger("LevelStart", "", second.Callback());
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.last);
    EXPECT_EQ(first.calls, 0);

    // Reports false, so the first caller's answer can be told from the true given to the second.
    std::exchange(dispatch->pending, nullptr)(false);
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.last);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(manager->IsReady());
}

// Unlike other events, AppStart may take over while an advert is showing. The earlier caller is
// then released with true immediately, and the completion it was waiting for must have no effect
// later.
TEST_F(MonetisationTest, AppStartReplacingARunAnswersTheEarlierCallerOnce) {
    WriteConfig({Sub("LevelStart", "", "level"), Sub("AppStart", "", "app")});
    Start();
    dispatch->hold = true;
    Answers level, app;
    manager->EventTrigger("LevelStart", "", level.Callback());
    // Taken out now, because the AppStart show will use the same single slot.
    mm::TriggerCompletion levelAdvert = std::exchange(dispatch->pending, nullptr);

    manager->EventTrigger("AppStart", "", app.Callback());
    EXPECT_EQ(level.calls, 1);
    EXPECT_TRUE(level.last);
    EXPECT_EQ(dispatch->shown, (std::vector<std::string>{"level", "app"}));

    engine::LogCapture log;
    levelAdvert(false); // the abandoned advert closes late
    EXPECT_TRUE(log.Contains("was replaced"));
    EXPECT_EQ(level.calls, 1);
    // The late completion must not be mistaken for that of the advert now showing, so this caller
    // still waits and the state stays DisplayingItem.
    EXPECT_EQ(app.calls, 0);
    EXPECT_EQ(manager->CurrentState(), mm::MonetisationManager::State::DisplayingItem);

    // Kept in a variable so that it can be called twice; the second call, with false, must change
    // neither the count nor the answer.
    mm::TriggerCompletion appAdvert = std::exchange(dispatch->pending, nullptr);
    appAdvert(true);
    appAdvert(false); // reported twice
    EXPECT_EQ(app.calls, 1);
    EXPECT_TRUE(app.last);
    EXPECT_EQ(level.calls, 1);
    EXPECT_TRUE(manager->IsReady());
}

// The manager has to finish its run before it calls back. If it still counted as busy, the nested
// event would be answered without a show and start would be absent from the list.
TEST_F(MonetisationTest, CallbackMayStartTheNextRun) {
    WriteConfig({Sub("LevelFinish", "", "finish"), Sub("LevelStart", "", "start")});
    Start();
    Answers next;
    int finished = 0;
    manager->EventTrigger("LevelFinish", "", [&](bool) {
        ++finished;
        manager->EventTrigger("LevelStart", "", next.Callback());
    });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(next.calls, 1);
    EXPECT_EQ(dispatch->shown, (std::vector<std::string>{"finish", "start"}));
}

// The dispatch may hold a completion longer than the manager lives. Calling it then must not touch
// the destroyed manager, and the caller gets no answer at all.
TEST_F(MonetisationTest, CompletionAfterTheManagerIsGoneIsIgnored) {
    WriteConfig({Sub("LevelStart", "", "level")});
    Start();
    dispatch->hold = true;
    Answers answers;
    manager->EventTrigger("LevelStart", "", answers.Callback());
    // Moved to a local variable, so it outlives the reset below.
    mm::TriggerCompletion late = std::exchange(dispatch->pending, nullptr);
    manager.reset();
    late(true);
    EXPECT_EQ(answers.calls, 0);
}

// ---- background and foreground ----

struct AwayCase {
    long long seconds;
    int sessionStarts;
};
void PrintTo(const AwayCase& c, std::ostream* os) { *os << c.seconds << " s away"; }


class ResumeTest : public MonetisationTest, public ::testing::WithParamInterface<AwayCase> {};

// A session starts on return from the background when the absence was long enough. The resume
// without an earlier pause must not count as one, since the total from both resumes is compared.
TEST_P(ResumeTest, LongAbsenceStartsASession) {
    Start();
    // Taken as a baseline, so that events logged by Start do not affect the result.
    const int atStart = analytics->Count("SessionStart");
    manager->OnApplicationPause(false); // the resume the engine reports at start-up
    manager->OnApplicationPause(true);
    clock->Advance(GetParam().seconds);
    manager->OnApplicationPause(false);
    EXPECT_EQ(analytics->Count("SessionStart") - atStart, GetParam().sessionStarts);
}

// An absence of 120 seconds does not yet start a session and one of 180 does, so the limit is not
// reached at exactly two minutes.
INSTANTIATE_TEST_SUITE_P(Table, ResumeTest, ::testing::Values(AwayCase{180, 1}, AwayCase{60, 0}, AwayCase{120, 0}));

} // namespace
} // namespace mmtest

namespace mmtest {
namespace {

// The hold-back flag of a run that has ended must not reach the run its callback starts.
TEST_F(MonetisationTest, HoldBackFlagDoesNotLeakIntoTheNextRun) {
    ConfiguredTrigger finish = Sub("LevelFinish", "", "finish");
    finish.DontShowAnyTriggersAfterThis = true;
    // The start1 trigger has no hold-back flag of its own, so start2 must follow it. If the flag
    // set by finish survived, start2 would be skipped.
    WriteConfig({finish, Sub("LevelStart", "", "start1", 2), Sub("LevelStart", "", "start2", 1)});
    Start();
    Answers next;
    manager->EventTrigger("LevelFinish", "", [&](bool) {
        // Set inside the callback, so finish completes at once and start1 is the first show to be
        // held. The outer run then unwinds while the new one is on screen, which is the moment a
        // leftover flag could reach it.
        dispatch->hold = true;
        manager->EventTrigger("LevelStart", "", next.Callback());
    });
    // Lets start2 complete immediately once start1 is released, so the nested caller has its
    // single answer by the checks below.
    dispatch->hold = false;
    std::exchange(dispatch->pending, nullptr)(true);
    EXPECT_EQ(dispatch->shown, (std::vector<std::string>{"finish", "start1", "start2"}));
    EXPECT_EQ(next.calls, 1);
}

} // namespace
} // namespace mmtest
