/*
 * Drives the advert service frame by frame and compares the events it reports with expected
 * sequences. The fixture registers one callback for each of two formats, and both append to the
 * same list, so order across formats can be checked as well. Calls such as Load, Play and Click
 * only queue their events, and a later Tick delivers them, so a test has to run at least one frame
 * before it reads the list. The card itself is different: it can be queried as soon as Play
 * returns.
 */
#include "engine/platform/LocalAdvertService.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::platform {
namespace {

// Holds the format as well as the event, because the callbacks of both formats write into one
// list.
struct Seen {
    AdFormat format;
    int placement;
    AdEvent event;
    bool operator==(const Seen&) const = default;
};

class Presenter final : public AdCardPresenter {
public:
    void ShowCard(const AdCard& card) override { shown.push_back(card); }
    void HideCard() override { ++hidden; }
    std::vector<AdCard> shown;
    int hidden = 0;
};

class LocalAdvertServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ads.Initialise(false);
        // Three seconds are 180 frames of 1/60 s. The frame counts 179, 181, 200 and 400 in the
        // tests are chosen around this length, so changing it means changing them.
        ads.SetCardSeconds(3.0);
        for (AdFormat f : {AdFormat::Video, AdFormat::Interstitial}) {
            // The format is captured by value because the loop variable is gone by the time an
            // event arrives.
            ads.SetEventCallback(f, [this, f](int placement, AdEvent e) { seen.push_back({f, placement, e}); });
        }
        // The fixture keeps its own share of the presenter so that a test can read which cards
        // were shown and how often they were hidden.
        ads.SetPresenter(presenter);
    }
    // One frame of 1/60 s, `n` times.
    void Frames(int n) {
        // 1/60 has no exact binary form, so whether the 180th tick reaches 3.0 depends on
        // rounding. Tests look one frame before and one frame after the end instead.
        for (int i = 0; i < n; ++i) ads.Tick(1.0 / 60.0);
    }
    std::vector<AdEvent> Events() const {
        std::vector<AdEvent> out;
        for (const auto& s : seen) out.push_back(s.event);
        return out;
    }
    LocalAdvertService ads;
    std::shared_ptr<Presenter> presenter = std::make_shared<Presenter>();
    std::vector<Seen> seen;
};

TEST_F(LocalAdvertServiceTest, EventsComeAtTheNextTickNotInsideTheCall) {
    ads.Load(AdFormat::Video, 41320);
    EXPECT_TRUE(seen.empty());
    // The advert counts as available right after Load, before its Loaded event is delivered. The
    // next check shows that this holds per format, even for the same placement number.
    EXPECT_TRUE(ads.HasAdAvailable(AdFormat::Video, 41320));
    EXPECT_FALSE(ads.HasAdAvailable(AdFormat::Interstitial, 41320));
    Frames(1);
    EXPECT_EQ(seen, (std::vector<Seen>{{AdFormat::Video, 41320, AdEvent::Loaded}}));
    // The first advert has not been played, so a second Load for the same placement keeps it and
    // reports AlreadyLoaded.
    ads.Load(AdFormat::Video, 41320);
    Frames(1);
    EXPECT_EQ(seen.back().event, AdEvent::AlreadyLoaded);
}

TEST_F(LocalAdvertServiceTest, VideoThatClosesAtItsEnd) {
    // The options are set before Play because the card is checked for them as soon as it is up.
    ads.SetCloseAtEnd(true);
    ads.SetCloseButton(AdCloseButton::WithWarning);
    ads.SetParentalGate(AdFormat::Video, true);
    ads.SetBumperAppName("Game");
    ads.Load(AdFormat::Video, 7);
    ads.Play(AdFormat::Video, 7);
    // Stops the test here if no card is up, since the next lines dereference it.
    ASSERT_TRUE(ads.Card());
    EXPECT_EQ(ads.Card()->closeButton, AdCloseButton::WithWarning);
    EXPECT_TRUE(ads.Card()->parentalGate);
    EXPECT_FALSE(ads.HasAdAvailable(AdFormat::Video, 7));   // used up by the play
    // 179 frames are about 2.98 s, just short of the card's 3 s. The two further frames below
    // bring it to about 3.02 s, and both Ended and Closed must have arrived by then.
    Frames(179);
    EXPECT_TRUE(ads.Card());
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Shown}));
    Frames(2);
    EXPECT_FALSE(ads.Card());
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Shown, AdEvent::Ended, AdEvent::Closed}));
    // Exactly one card may have been shown. The assertion also guards the index on the next line.
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].appName, "Game");
    EXPECT_EQ(presenter->hidden, 1);
}

TEST_F(LocalAdvertServiceTest, VideoWithoutCloseAtEndWaitsForTheCloseButton) {
    ads.Load(AdFormat::Video, 7);
    ads.Play(AdFormat::Video, 7);
    // 400 frames are about 6.7 s, more than twice the card's length. The card must stay up all
    // that time, and Ended must still be reported only once.
    Frames(400);
    EXPECT_TRUE(ads.Card());
    ads.Close();
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Shown, AdEvent::Ended, AdEvent::Closed}));

    // Without a close button nothing could take the card away: it goes at its end.
    seen.clear();
    ads.SetCloseButton(AdCloseButton::None);
    ads.Load(AdFormat::Video, 8);
    ads.Play(AdFormat::Video, 8);
    Frames(181);
    EXPECT_FALSE(ads.Card());
    EXPECT_EQ(Events(), (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Shown, AdEvent::Ended, AdEvent::Closed}));
}

struct SequenceCase {
    const char* name;
    AdFormat format;
    // The cases below fill these switches by position, so reordering them silently changes what
    // each case tests.
    bool fill, loadFails, loseClose, closeEarly, click;
    std::vector<AdEvent> expected;
};

// Adds only the parameter interface to the existing fixture. Deriving from TestWithParam as well
// would bring in a second Test base.
class AdvertSequenceTest : public LocalAdvertServiceTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(AdvertSequenceTest, GivesTheServiceEvents) {
    const SequenceCase& c = GetParam();
    // The switches are set before Load because they already decide how loading turns out, as with
    // Empty or FailedToLoad.
    ads.SetFill(c.format, c.fill);
    ads.SetLoadFails(c.loadFails);
    ads.SetLoseClose(c.loseClose);
    ads.Load(c.format, 3);
    Frames(1);
    ads.Play(c.format, 3);
    Frames(1);
    if (c.click) {
        ads.Click();
        // Two clicks in one frame must give two Clicked events, so clicks are not merged.
        ads.Click();
        Frames(1);
    }
    // Closing after only a few frames means the card never reaches its end, so Closed is expected
    // without Ended.
    if (c.closeEarly) ads.Close();
    Frames(200);
    // The card must be gone in every case, even where loseClose holds back the Closed event: only
    // the report is lost, not the closing.
    EXPECT_FALSE(ads.Card());
    EXPECT_EQ(Events(), c.expected);
}

using E = AdEvent;
// When nothing was loaded, Play still answers, with FailedToShow after Empty or FailedToLoad. The
// lambda turns each case name into a test name, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdvertSequenceTest,
    ::testing::Values(
        SequenceCase{"InterstitialToItsEnd", AdFormat::Interstitial, true, false, false, false, false,
                     {E::Loaded, E::Shown, E::Ended, E::Closed}},
        SequenceCase{"ClosedEarly", AdFormat::Video, true, false, false, true, false, {E::Loaded, E::Shown, E::Closed}},
        SequenceCase{"Clicked", AdFormat::Interstitial, true, false, false, false, true,
                     {E::Loaded, E::Shown, E::Clicked, E::Clicked, E::Ended, E::Closed}},
        SequenceCase{"NothingToServe", AdFormat::Video, false, false, false, false, false, {E::Empty, E::FailedToShow}},
        SequenceCase{"LoadFails", AdFormat::Interstitial, true, true, false, false, false,
                     {E::FailedToLoad, E::FailedToShow}},
        SequenceCase{"LostCloseAtEnd", AdFormat::Interstitial, true, false, true, false, false,
                     {E::Loaded, E::Shown, E::Ended}},
        SequenceCase{"LostCloseEarly", AdFormat::Video, true, false, true, true, false, {E::Loaded, E::Shown}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdvertServiceTest, PlacementFillAndOneCardAtATime) {
    // The whole format is set to have nothing, then one placement is switched on. The placement's
    // setting wins for 41319, while 41318 falls back to the format's and comes out Empty.
    ads.SetFill(AdFormat::Interstitial, false);
    ads.SetPlacementFill(AdFormat::Interstitial, 41319, true);
    ads.Load(AdFormat::Interstitial, 41318);
    ads.Load(AdFormat::Interstitial, 41319);
    ads.Load(AdFormat::Video, 41320);
    EXPECT_FALSE(ads.HasAdAvailable(AdFormat::Interstitial, 41318));
    EXPECT_TRUE(ads.HasAdAvailable(AdFormat::Interstitial, 41319));
    ads.Play(AdFormat::Interstitial, 41319);
    ads.Play(AdFormat::Video, 41320);   // a card is already up
    Frames(1);
    // Five calls give five events in the order of the calls, all in a single tick, although two
    // formats take turns. The refused Play for the video reports FailedToShow and leaves the first
    // card alone.
    EXPECT_EQ(seen, (std::vector<Seen>{{AdFormat::Interstitial, 41318, E::Empty},
                                       {AdFormat::Interstitial, 41319, E::Loaded},
                                       {AdFormat::Video, 41320, E::Loaded},
                                       {AdFormat::Interstitial, 41319, E::Shown},
                                       {AdFormat::Video, 41320, E::FailedToShow}}));
}

TEST_F(LocalAdvertServiceTest, CallbackMayPlayAgainAndAGonePresenterIsSkipped) {
    // Replaces the fixture's callback for this format with one that calls Play from inside the
    // delivery of Loaded, so the service has to accept new events while it is handing out old
    // ones.
    ads.SetEventCallback(AdFormat::Interstitial, [this](int placement, AdEvent e) {
        seen.push_back({AdFormat::Interstitial, placement, e});
        if (e == AdEvent::Loaded) ads.Play(AdFormat::Interstitial, placement);
    });
    presenter.reset();
    ads.Load(AdFormat::Interstitial, 9);
    Frames(1);
    // The card is up after the first tick, but Shown was queued during delivery and waits for the
    // next one. This also shows that the card does not need the fixture's presenter.
    EXPECT_TRUE(ads.Card());
    EXPECT_EQ(Events(), (std::vector<AdEvent>{E::Loaded}));
    Frames(1);
    EXPECT_EQ(Events(), (std::vector<AdEvent>{E::Loaded, E::Shown}));
}

} // namespace
} // namespace engine::platform
