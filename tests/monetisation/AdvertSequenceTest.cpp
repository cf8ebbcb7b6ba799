/*
 * Plays adverts frame by frame and checks what is written, in which order, and on which side of
 * the caller's answer each event falls. The main test takes a format through one of four endings
 * and compares the events before and after the answer with a table. The others make sure that
 * another placement's events do not end the play, that two adverts in one run give a single
 * answer, and that clicks are counted once per play. The last part compares the log lines of a
 * played reward with debug logs on and off.
 */
#include "AdvertFixture.h"

namespace adtest {
namespace {

// How the play ends: the card runs out, the player closes it, the service fails to show it, or its
// close event never arrives after a pause.
enum class Drive { PlayToEnd, CloseEarly, FailToShow, LoseCloseAcrossPause };

// One ending for one kind of advert, with the answer expected and the events on either side of it.
struct SequenceCase {
    const char* name;
    const char* subEvent;
    bool skippable;
    Drive drive;
    bool result;
    std::vector<std::string> beforeAnswer;   // after "SessionStart"
    std::vector<std::string> afterAnswer;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class AdvertSequenceTest : public AdvertTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(AdvertSequenceTest, EventsInOrderAndOneAnswer) {
    const SequenceCase& c = GetParam();
    AdTrigger trigger;
    trigger.SubEventID = c.subEvent;
    trigger.IsRewardedAdSkippable = c.skippable;
    WriteConfig({trigger});
    mm::MonetisationManager& manager = StartManager();
    const bool reward = std::string(c.subEvent) == "Reward";
    const AdFormat format = reward ? AdFormat::Video : AdFormat::Interstitial;
    // The trigger runs on the test's default screen, where the mobile placement is the
    // interstitial's first choice.
    const int placement = reward ? trigger.AdPlacementID : trigger.AdPlacementMobileID;
    // Preloading needs a frame before the advert counts as available. The failure switches are set
    // only after this check, so a failing case really fails at showing and not at loading.
    Step(1);
    ASSERT_TRUE(adverts->HasAdAvailable(format, placement)) << "preloaded at start-up";

    if (c.drive == Drive::FailToShow) adverts->SetShowFails(true);
    if (c.drive == Drive::LoseCloseAcrossPause) adverts->SetLoseClose(true);
    Caller caller;
    caller.eventCount = [this] { return Events().size(); };
    manager.EventTrigger("LevelStart", "", caller.Callback());
    // No frame has passed since the trigger, so the manager is busy in every case, even in those
    // where showing is going to fail.
    EXPECT_EQ(manager.CurrentState(), mm::MonetisationManager::State::DisplayingItem);

    switch (c.drive) {
    case Drive::PlayToEnd: Step(20); break;
    case Drive::CloseEarly:
        // Gives the service a frame to report the advert as on screen. The table expects
        // AdFullfilledAndStarted ahead of AdSkipped, so the close must not come earlier.
        Step(1);
        ASSERT_NE(adverts->Card(), nullptr);
        adverts->Close();
        Step(1);
        break;
    case Drive::FailToShow: Step(1); break;
    case Drive::LoseCloseAcrossPause:
        // The player pauses the app before the service reports the advert on screen.
        world->SendApplicationPause(true);
        world->SendApplicationPause(false);
        // The answer has to fall between frame 30 and frame 70 after the app resumes. An answer
        // before that would mean the manager gave up while the close could still come.
        Step(30);
        EXPECT_EQ(caller.calls, 0) << "the wait gives the close one second";
        Step(40);
        break;
    }
    ASSERT_EQ(caller.calls, 1);
    EXPECT_EQ(caller.result, c.result);
    // Ninety more frames outlast the wait for a lost close, so a late second answer would show up
    // in the count.
    Step(90);
    EXPECT_EQ(caller.calls, 1) << "answered exactly once";
    EXPECT_TRUE(manager.IsReady());
    EXPECT_TRUE(adverts->HasAdAvailable(format, placement)) << "placements handed over again";

    const std::vector<TrackedEvent> events = Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().name, "SessionStart");
    std::vector<std::string> before, after;
    // SessionStart at index 0 is checked above and skipped here. For a played reward four events
    // exist at the answer, so indices 1 to 3 go to before and AdCompleted at index 4 goes to
    // after.
    for (size_t i = 1; i < events.size(); ++i) (i < caller.eventsAtAnswer ? before : after).push_back(events[i].name);
    EXPECT_EQ(before, c.beforeAnswer);
    EXPECT_EQ(after, c.afterAnswer);
    for (const TrackedEvent& e : events) {
        // Only events whose names begin with "Ad" are held to these parameters;
        // MonetisationTrigger is passed over.
        if (e.name.rfind("Ad", 0) != 0) continue;
        // Skippable is "0" only for a reward without the skippable flag. An interstitial reports
        // "1" even though its trigger has the flag false. The values are strings, and the group is
        // "-1" because no settings were stored.
        const ordered_json expected = {
            {"AdTypeID", c.subEvent}, {"Skippable", reward && !c.skippable ? "0" : "1"}, {"TestGroup", "-1"}};
        EXPECT_EQ(e.parameters, expected) << e.name;
    }
}

// What is written before the answer whenever the advert reached the screen. The names are compared
// letter for letter, double l included.
const std::vector<std::string> kShown = {"MonetisationTrigger", "AdStarted", "AdFullfilledAndStarted"};

// Closing early costs the player only a reward that is not skippable. A lost close gives false
// there and for interstitials, true for a skippable reward, and adds no closing event. A failed
// show answers true for both formats, but a reward writes AdFailedToShow before the answer and an
// interstitial after it.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvertSequenceTest,
    ::testing::Values(
        SequenceCase{"RewardPlayed", "Reward", false, Drive::PlayToEnd, true, kShown, {"AdCompleted"}},
        SequenceCase{"RewardSkipped", "Reward", false, Drive::CloseEarly, false, kShown, {"AdSkipped"}},
        SequenceCase{"SkippableRewardSkipped", "Reward", true, Drive::CloseEarly, true, kShown, {"AdSkipped"}},
        SequenceCase{"RewardFailed", "Reward", false, Drive::FailToShow, true,
                     {"MonetisationTrigger", "AdStarted", "AdFailedToShow"}, {}},
        SequenceCase{"RewardCloseLost", "Reward", false, Drive::LoseCloseAcrossPause, false, kShown, {}},
        SequenceCase{"SkippableRewardCloseLost", "Reward", true, Drive::LoseCloseAcrossPause, true, kShown, {}},
        SequenceCase{"InterstitialPlayed", "Interstitial", false, Drive::PlayToEnd, true, kShown, {"AdCompleted"}},
        SequenceCase{"InterstitialSkipped", "Interstitial", false, Drive::CloseEarly, true, kShown, {"AdSkipped"}},
        SequenceCase{"InterstitialFailed", "Interstitial", false, Drive::FailToShow, true,
                     {"MonetisationTrigger", "AdStarted"}, {"AdFailedToShow"}},
        SequenceCase{"InterstitialCloseLost", "Interstitial", false, Drive::LoseCloseAcrossPause, false, kShown, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- events of a placement the controller did not play ----

class OtherPlacementTest : public AdvertTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherPlacementTest, EmptyOfAnotherPlacementLeavesThePlayRunning) {
    AdTrigger trigger;
    trigger.SubEventID = GetParam();
    trigger.FallbackAdPlacementID = 11;
    // A reward's other placement is its fallback 11, an interstitial's is the tablet placement 21.
    const bool reward = trigger.SubEventID == "Reward";
    // The other placement of the trigger has nothing to serve: its preload reports "empty"
    // while the advert of the first placement is being played.
    adverts->SetPlacementFill(reward ? AdFormat::Video : AdFormat::Interstitial, reward ? 11 : 21, false);
    WriteConfig({trigger});
    mm::MonetisationManager& manager = StartManager();
    Caller caller;
    manager.EventTrigger("LevelStart", "", caller.Callback());
    ASSERT_NE(adverts->Card(), nullptr);
    EXPECT_EQ(adverts->Card()->placement, reward ? 10 : 20);

    // One frame lets the "empty" report arrive while the card is still up. Were it taken for this
    // play's end, the caller would be answered here and an AdEmpty event written.
    Step(1);
    EXPECT_EQ(caller.calls, 0) << "the other placement's event is not this play's end";
    Step(20);
    ASSERT_EQ(caller.calls, 1);
    EXPECT_TRUE(caller.result);
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "AdEmpty"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "AdCompleted"), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherPlacementTest, ::testing::Values("Reward", "Interstitial"));

// ---- one run, two adverts ----

TEST_F(AdvertTest, SecondAdvertOfARunStartsFromTheFirstOnesCloseAndStillAnswers) {
    AdTrigger first;
    first.guid = "first";
    // Puts this trigger ahead of the second, which keeps priority 0. The second uses placement 12,
    // so the card shows which of the two is playing.
    first.Priority = 2;
    AdTrigger second;
    second.guid = "second";
    second.AdPlacementID = 12;
    WriteConfig({first, second});
    // Longer cards make the middle of the run easy to hit: 15 frames are past the first card but
    // still within the second, and 20 more finish it. The caller hears nothing in between and gets
    // one answer for both.
    adverts->SetCardSeconds(0.2);
    mm::MonetisationManager& manager = StartManager();
    Caller caller;
    manager.EventTrigger("LevelStart", "", caller.Callback());
    Step(15);
    EXPECT_EQ(caller.calls, 0) << "the second advert is on screen";
    ASSERT_NE(adverts->Card(), nullptr);
    EXPECT_EQ(adverts->Card()->placement, 12);
    Step(20);
    EXPECT_EQ(caller.calls, 1);
    EXPECT_TRUE(caller.result);
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "AdCompleted"), 2);
}

TEST_F(AdvertTest, OneClickEventPerPlay) {
    WriteConfig({AdTrigger{}});
    mm::MonetisationManager& manager = StartManager();
    // Two clicks in each of two plays make four clicks but two events. The second play must be
    // able to report again, so whatever holds back the repeat has to be reset between plays.
    for (int play = 0; play < 2; ++play) {
        manager.EventTrigger("LevelStart", "", nullptr);
        Step(1);
        adverts->Click();
        adverts->Click();
        Step(20);
    }
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "AdClicked"), 2);
}

} // namespace
} // namespace adtest

namespace adtest {
namespace {

// ---- the log ----

struct LogCase {
    // The lines expected in this order for one setting of the debug switch, and the ones that must
    // not appear at all.
    const char* name;
    bool debugLogs;
    std::vector<std::string> inOrder;
    std::vector<std::string> absent;
};
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class AdvertLogTest : public AdvertTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(AdvertLogTest, MmLinesOfAPlayedReward) {
    WriteConfig({AdTrigger{}});
    mm::MonetisationManager& manager = StartManager();
    manager.EnableDebugLogs = GetParam().debugLogs;
    // Clears what start-up logged, so both the order check and the absent check see only the lines
    // of this play.
    log->Clear();
    manager.EventTrigger("LevelStart", "", nullptr);
    Step(20);
    const std::vector<std::string> lines = log->Lines();
    auto at = lines.begin();
    for (const std::string& expected : GetParam().inOrder) {
        // Each search starts at the line the last one found, so a line further up does not count.
        // Other lines may stand in between, and one line may satisfy two neighbouring
        // expectations.
        at = std::find_if(at, lines.end(), [&](const std::string& line) { return line.find(expected) != std::string::npos; });
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << expected;
    }
    for (const std::string& unexpected : GetParam().absent) EXPECT_FALSE(log->Contains(unexpected)) << unexpected;
}

// The second row shows which lines do not depend on the switch: the skip question and the tracking
// of AdStarted and AdCompleted are logged either way, while the progress lines vanish with debug
// logs off.
INSTANTIATE_TEST_SUITE_P(
    Table, AdvertLogTest,
    ::testing::Values(
        LogCase{"DebugLogsOn",
                true,
                {"[MM] Start displaying advert", "[MM] Is BlockRewardsIfOffline False",
                 "[MM] Is BlockInterstitialIfOffline False", "[MM] Is Rewarded Ad Skippable False", "[MM] Is Online True",
                 "[MM] try play rewarded ad", "[MM] PlayRewardedAd :: Can skip ad? False",
                 "[MM] Tracking monetisation event AdStarted test Group:: -1", "[MM] ChildSafeAdController: video ad shown",
                 "[MM] ChildSafeAdController: video ad ended", "[MM] ChildSafeAdController: video ad closed",
                 "[MM] rewardedAdComplete", "[MM] Tracking monetisation event AdCompleted test Group:: -1"},
                {}},
        LogCase{"DebugLogsOff",
                false,
                {"[MM] PlayRewardedAd :: Can skip ad? False", "[MM] Tracking monetisation event AdStarted test Group:: -1",
                 "[MM] Tracking monetisation event AdCompleted test Group:: -1"},
                {"[MM] Start displaying advert", "[MM] ChildSafeAdController:", "[MM] rewardedAdComplete"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace adtest
