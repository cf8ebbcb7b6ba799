/*
 * Triggers "LevelStart" on a manager started from the shipped scene and checks which way the run
 * goes: an offline panel, an advert from the expected placement, or an immediate answer with
 * nothing shown. Conditions such as reachability, placement fill, screen size and the config file
 * are set before the trigger, because the choice is checked right after it, often without stepping
 * a frame. The later tests cover the manager component itself: surviving scene loads, installing
 * its default files, running without an advert controller, and filling the test-group label.
 * Results are read from the caller's callback, the advert card, the log and the written analytics
 * events.
 */
#include "AdvertFixture.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Png.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/AdvertDispatcher.h"
#include "monetisation/MonetisationGenericPopup.h"
#include "engine/core/Files.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"


namespace adtest {
namespace {
using engine::platform::Reachability;

// ---- the offline panel ----

TEST_F(AdvertTest, OfflinePanelAnswersFalseWhenThePlayerClosesIt) {
    network->Set(Reachability::NotReachable);
    AdTrigger trigger;
    trigger.SubEventID = "Interstitial";
    WriteConfig({trigger}, {{"BlockInterstitialIfOffline", true}});
    mm::MonetisationManager& manager = StartManager();
    Caller caller;
    manager.EventTrigger("LevelStart", "", caller.Callback());

    mm::MonetisationPopup* host = manager.MonetisationPopup.get();
    ASSERT_NE(host, nullptr);
    // The raw panel pointer is good only while ErrorPopup is set. Once the panel has been closed,
    // the test asks host->ErrorPopup instead and no longer touches panel.
    mm::MonetisationGenericPopup* panel = host->ErrorPopup.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->HeadingText(), "No internet");
    EXPECT_EQ(panel->BodyText(), "Please connect to the internet and try again.");
    EXPECT_EQ(panel->transform().parent()->gameObject().name(), "Canvas");
    EXPECT_FALSE(log->Contains("[MM] The message panel")) << "the template has every part";
    EXPECT_FALSE(log->Contains("reference to missing"));
    EXPECT_FALSE(log->Contains("unknown component"));
    EXPECT_EQ(adverts->Card(), nullptr);
    EXPECT_EQ(manager.CurrentState(), mm::MonetisationManager::State::DisplayingItem);

    // The close button does nothing until the panel has finished appearing.
    EXPECT_FALSE(panel->ButtonsEnabled());
    EXPECT_TRUE(panel->PanelActive());
    // This early Close must be ignored. The proof comes after the 25 frames below: ErrorPopup is
    // still set and the caller has had no answer.
    panel->gameObject().SendMessage("Close");
    // The two steps bracket the fade-in: after 5 frames the alpha is still below 1, after 25 in
    // all it has reached 1 and the buttons work.
    Step(5);
    EXPECT_LT(panel->PanelAlpha(), 1.f);
    Step(20);
    ASSERT_TRUE(host->ErrorPopup);
    EXPECT_TRUE(panel->ButtonsEnabled());
    EXPECT_FLOAT_EQ(panel->PanelAlpha(), 1.f);
    EXPECT_FLOAT_EQ(panel->OverlayAlpha(), 1.f);
    EXPECT_FLOAT_EQ(panel->PanelScale(), 1.f);
    EXPECT_EQ(caller.calls, 0);

    // The player taps the panel's close button.
    engine::Transform* button = panel->transform().Find("Panel/CloseButton");
    ASSERT_NE(button, nullptr);
    // The tap goes through real input, so it needs a point on the canvas. A button at x 100 with
    // width 40 is tapped at x 120.
    const engine::Rect rect = engine::ui::RectTransform::Of(button->gameObject()).CanvasPlacement().rect;
    const engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    engine::input::Input::InjectHold(centre);
    // A frame has to run between hold and release, so that the press is seen before it ends. The
    // ten frames after the release leave time for the panel to hide, which is when the answer is
    // checked.
    Step();
    engine::input::Input::InjectRelease();
    Step(10);
    EXPECT_EQ(caller.calls, 1);
    EXPECT_FALSE(caller.result);
    EXPECT_FALSE(host->ErrorPopup) << "the panel is gone once hidden";
    EXPECT_TRUE(manager.IsReady());
    // An offline panel is not an advert, so closing it must leave no AdStarted among the events.
    const std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "AdStarted"), 0);

    // Still offline: the next run shows a new panel.
    manager.EventTrigger("LevelStart", "", caller.Callback());
    EXPECT_TRUE(host->ErrorPopup);
}

TEST_F(AdvertTest, MissingPanelTemplateGivesTheOfflineAnswerAtOnce) {
    // SetUp has already copied the template, so it is taken away again here. With no panel there
    // is no close button to wait for, and the answer must arrive inside EventTrigger: no frame is
    // stepped before the checks. It is false, the same answer a closed panel gives.
    std::filesystem::remove(dir / "assets/Resources/MM/ErrorPanel.json");
    network->Set(Reachability::NotReachable);
    WriteConfig({AdTrigger{}}, {{"BlockRewardsIfOffline", true}});
    mm::MonetisationManager& manager = StartManager();
    Caller caller;
    manager.EventTrigger("LevelStart", "", caller.Callback());
    EXPECT_EQ(caller.calls, 1);
    EXPECT_FALSE(caller.result);
    EXPECT_TRUE(manager.IsReady());
    EXPECT_TRUE(log->Contains("MM/ErrorPanel is missing"));
}

// One row of the offline rule. The rows fit this reading: online never gives a panel; offline,
// blockInterstitial stops both kinds of advert, while blockRewards stops only a reward that is not
// skippable.
struct OfflineCase {
    const char* name;
    const char* subEvent;
    bool blockRewards;
    bool blockInterstitial;
    bool skippable;
    bool online;
    bool panel;   // else the advert plays
};
// GoogleTest finds this overload through the parameter's namespace and prints the row's name when
// a case fails, instead of the raw bytes of the struct.
void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.name; }

class OfflineRuleTest : public AdvertTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineRuleTest, PanelOrAdvert) {
    const OfflineCase& c = GetParam();
    network->Set(c.online ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable);
    AdTrigger trigger;
    trigger.SubEventID = c.subEvent;
    trigger.IsRewardedAdSkippable = c.skippable;
    WriteConfig({trigger}, {{"BlockRewardsIfOffline", c.blockRewards}, {"BlockInterstitialIfOffline", c.blockInterstitial}});
    mm::MonetisationManager& manager = StartManager();
    // A null callback is allowed here, as only the choice of panel or advert matters. Both are
    // checked in the same frame as the trigger, and exactly one of them must be up.
    manager.EventTrigger("LevelStart", "", nullptr);
    EXPECT_EQ(static_cast<bool>(manager.MonetisationPopup->ErrorPopup), c.panel);
    EXPECT_EQ(adverts->Card() != nullptr, !c.panel);
}

// Rows three and four differ only in blockInterstitial. With it false the skippable reward plays
// although the player is offline; with it true the same reward gets the panel. The last row shows
// the reverse: blockRewards alone does not hold back an interstitial. The names become part of the
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, OfflineRuleTest,
    ::testing::Values(OfflineCase{"RewardBlockedOffline", "Reward", true, false, false, false, true},
                      OfflineCase{"RewardBlockedButOnline", "Reward", true, false, false, true, false},
                      OfflineCase{"SkippableRewardIsNotBlocked", "Reward", true, false, true, false, false},
                      OfflineCase{"InterstitialFlagBlocksRewardsToo", "Reward", true, true, true, false, true},
                      OfflineCase{"InterstitialBlockedOffline", "Interstitial", false, true, false, false, true},
                      OfflineCase{"InterstitialNotBlocked", "Interstitial", true, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- placements ----

struct ScreenCase {
    // A screen size, the placement that is made empty, and the placement expected on the card. The
    // numbers 20 and 21 are AdTrigger's defaults for the mobile and the tablet placement.
    const char* name;
    int width, height;
    int emptyPlacement;   // 0: both have adverts
    int played;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class InterstitialScreenTest : public AdvertTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(InterstitialScreenTest, ScreenShapePicksThePlacement) {
    const ScreenCase& c = GetParam();
    engine::platform::Platform::Facts().SetScreenSize(c.width, c.height);
    if (c.emptyPlacement) adverts->SetPlacementFill(AdFormat::Interstitial, c.emptyPlacement, false);
    AdTrigger trigger;
    trigger.SubEventID = "Interstitial";
    // For interstitials this one flag must put the gate on whichever placement plays, the second
    // choice included. FallbackIDRequiresParentsGate stays false, so it cannot be what raises the
    // gate.
    trigger.RequireParentsGate = true;
    WriteConfig({trigger});
    StartManager().EventTrigger("LevelStart", "", nullptr);
    ASSERT_NE(adverts->Card(), nullptr);
    EXPECT_EQ(adverts->Card()->placement, c.played);
    EXPECT_TRUE(adverts->Card()->parentalGate);
}

// 1920 by 1080 is a ratio of about 1.78 and tries 20 first; 2048 by 1536 is 1.33 and tries 21
// first. When the first choice is empty the other one plays, so the phone with 20 empty ends on
// 21.
INSTANTIATE_TEST_SUITE_P(Table, InterstitialScreenTest,
                         ::testing::Values(ScreenCase{"PhoneMobileFirst", 1920, 1080, 0, 20},
                                           ScreenCase{"PhoneFallsBackToTablet", 1920, 1080, 20, 21},
                                           ScreenCase{"FourByThreeTabletFirst", 2048, 1536, 0, 21},
                                           ScreenCase{"TabletFallsBackToMobile", 2048, 1536, 21, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertTest, RewardFallbackPlaysBehindItsOwnGate) {
    // Placement 10 is the trigger's default first choice, so emptying it forces the fallback 11.
    // RequireParentsGate is left false, which means the gate on the card can come only from the
    // fallback's own flag.
    adverts->SetPlacementFill(AdFormat::Video, 10, false);
    AdTrigger trigger;
    trigger.FallbackAdPlacementID = 11;
    trigger.FallbackIDRequiresParentsGate = true;
    WriteConfig({trigger});
    StartManager().EventTrigger("LevelStart", "", nullptr);
    ASSERT_NE(adverts->Card(), nullptr);
    EXPECT_EQ(adverts->Card()->placement, 11);
    EXPECT_TRUE(adverts->Card()->parentalGate);
}

TEST_F(AdvertTest, NoAdvertLoadedAnswersTrueAtOnce) {
    // SetFill empties the whole video format, not a single placement. With nothing to play the run
    // still counts as a success: true arrives inside EventTrigger, in contrast to the false of a
    // closed offline panel.
    adverts->SetFill(AdFormat::Video, false);
    WriteConfig({AdTrigger{}});
    mm::MonetisationManager& manager = StartManager();
    Caller caller;
    manager.EventTrigger("LevelStart", "", caller.Callback());
    EXPECT_EQ(caller.calls, 1);
    EXPECT_TRUE(caller.result);
    EXPECT_TRUE(manager.IsReady());
}

// ---- the component ----

TEST_F(AdvertTest, OneManagerKeptAcrossSceneLoads) {
    WriteConfig({});
    mm::MonetisationManager& first = StartManager();
    EXPECT_EQ(first.gameObject().sceneHandle(), engine::GameObject::kPersistentScene);
    // The next scene brings a manager object of its own, so for a moment there are two candidates.
    // The first one must stay the Instance, compared by address, and be the only one left after a
    // frame.
    WriteScene("Next", {{"objects", json::array({ShippedSplashObject("MonetisationManager")})}});
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Next"));
    Step(1);
    EXPECT_EQ(mm::MonetisationManager::Instance.get(), &first);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<mm::MonetisationManager>().size(), 1u);
    EXPECT_TRUE(first.IsReady());
}

TEST_F(AdvertTest, FirstStartInstallsTheDefaultConfigurationAndItsImage) {
    // No WriteConfig here: the data folder starts without a config.json, which is what makes the
    // manager fall back on the shipped default. The image itself was already put among the
    // resources by SetUp.
    CopyShippedResource("MM/defaultConfig.json");
    mm::MonetisationManager& manager = StartManager();
    EXPECT_TRUE(manager.IsReady());
    const auto bytes = engine::ReadFile(dir / "data/BF/MM/Images/defaultPopupImage.png");
    ASSERT_TRUE(bytes);
    // The shipped PNG itself, byte for byte, and a picture that decodes.
    EXPECT_EQ(*bytes, engine::ReadFile(fs::path(GAME_ASSETS_DIR) / "Resources/MM/defaultPopupImage.png").value_or(""));
    const auto image = engine::platform::DecodePng(std::vector<char>(bytes->begin(), bytes->end()));
    ASSERT_TRUE(image);
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);
}

// The shipped popup image spoilt in one way each: no picture at all, cut short, a zero width.
class BadShippedPopupImage : public AdvertTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadShippedPopupImage, IsNotInstalledAndTheManagerStillStarts) {
    std::string bytes = engine::ReadFile(fs::path(GAME_ASSETS_DIR) / "Resources/MM/defaultPopupImage.png").value_or("");
    // Guards the edits below: the third one overwrites bytes 16 to 19, and half of a tiny file
    // would prove little.
    ASSERT_GT(bytes.size(), 64u);
    if (GetParam() == 0) bytes = "not a picture";
    if (GetParam() == 1) bytes.resize(bytes.size() / 2);
    // A PNG opens with 8 signature bytes, then the header chunk's 4-byte length and 4-byte type,
    // so the width sits at offset 16. Four zero bytes make it 0, which the format does not allow.
    if (GetParam() == 2) bytes.replace(16, 4, std::string(4, '\0'));
    // Replaces the good copy that SetUp placed under the same name. The refused image must not
    // take the configuration down with it, hence the check that config.json is still written.
    WriteResource("MM/defaultPopupImage.png", bytes);
    CopyShippedResource("MM/defaultConfig.json");
    mm::MonetisationManager& manager = StartManager();
    EXPECT_TRUE(manager.IsReady());
    EXPECT_FALSE(fs::exists(dir / "data/BF/MM/Images/defaultPopupImage.png"));
    EXPECT_TRUE(fs::exists(dir / "data/BF/MM/config.json"));
}
INSTANTIATE_TEST_SUITE_P(Spoilt, BadShippedPopupImage, ::testing::Values(0, 1, 2));

TEST_F(AdvertTest, WithoutAnAdvertControllerTheManagerStartsAndShowsNothing) {
    WriteConfig({AdTrigger{}});
    // StartManager would load the shipped scene, so this test builds a scene whose object carries
    // the manager component and nothing else.
    WriteScene("Bare", {{"objects", json::array({{{"name", "MonetisationManager"},
                                                  {"components", json::array({{{"type", "Orvex::MonetisationManager::MonetisationManager"}}})}}})}});
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Bare"));
    mm::MonetisationManager* manager = mm::MonetisationManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    int started = 0;
    // The start callback must run exactly once and before Init returns, even though no controller
    // was found. Later the trigger also answers true at once.
    manager->Init("google", [&] { ++started; });
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_TRUE(log->Contains("No advert controller"));
    Caller caller;
    manager->EventTrigger("LevelStart", "", caller.Callback());
    EXPECT_EQ(caller.calls, 1);
    EXPECT_TRUE(caller.result);
}

TEST_F(AdvertTest, NothingIsTrackedUntilAnalyticsMayBeUsed) {
    WriteConfig({AdTrigger{}});
    // Passing false leaves CanUseAnalytics off before Init. Twenty frames are enough for the
    // advert to play to its end, so an empty list means that neither the session start nor the
    // play was written.
    StartManager(false).EventTrigger("LevelStart", "", nullptr);
    Step(20);
    EXPECT_TRUE(EventNames().empty());
}

// ---- the test-group label and the unused ad-popup close ----

struct LabelCase {
    // A case for the label. The text "-" is what the test puts in beforehand, so expecting "-"
    // means the manager left the label alone.
    const char* name;
    bool debugLogs, settingsStored;
    const char* text;
};

class TestGroupLabel : public AdvertTest, public ::testing::WithParamInterface<LabelCase> {};

// The label shows the stored group while debug logs are on; freshly made settings leave it.
TEST_P(TestGroupLabel, ShowsTheStoredGroupWhileDebugLogsAreOn) {
    const LabelCase& c = GetParam();
    if (c.settingsStored) {
        // The stored settings must be on disk before Init, which is where the group is read for
        // the label. With TestGroup 3 and debug logs on, the label becomes "Test Group: 3".
        ASSERT_TRUE(engine::WriteFileAtomic(engine::Paths::PersistentDataDir() / "BF/MM/settings.json", R"({"TestGroup": 3})"));
    }
    CopyShippedScene("Splash");
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Splash"));
    mm::MonetisationManager* manager = mm::MonetisationManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    auto* label = engine::GameObject::Create("Label")->AddComponent<engine::ui::Text>();
    label->text = "-";
    // Label and log switch are set between the scene load and Init, since Init is what fills the
    // label. StartManager does both steps in one call and leaves no room for this.
    manager->DebugTestGroupLabel = label;
    manager->EnableDebugLogs = c.debugLogs;
    manager->Init("google", nullptr);
    EXPECT_EQ(label->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Settings, TestGroupLabel,
                         ::testing::Values(LabelCase{"DebugStored", true, true, "Test Group: 3"},
                                           LabelCase{"QuietStored", false, true, "-"},
                                           LabelCase{"DebugFresh", true, false, "-"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertTest, AdPopupCloseAnswersTheTriggerTrueOnce) {
    network->Set(Reachability::NotReachable);
    AdTrigger trigger;
    trigger.SubEventID = "Interstitial";
    WriteConfig({trigger}, {{"BlockInterstitialIfOffline", true}});
    CopyShippedScene("Splash");
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Splash"));
    mm::MonetisationManager& manager = *mm::MonetisationManager::Instance.get();
    // The test keeps its own shared pointer to the dispatcher so that it can call the close
    // handler directly, without a tap. It is handed over before Init, and the analytics flag is
    // set just as StartManager does it.
    auto dispatcher = std::make_shared<mm::AdvertDispatcher>(manager);
    manager.SetAdvertDispatch(dispatcher);
    if (GameData* data = GameService::Data()) data->CanUseAnalytics = true;
    manager.Init("google", nullptr);
    Caller caller;
    manager.EventTrigger("LevelStart", "", caller.Callback());
    ASSERT_TRUE(manager.MonetisationPopup->ErrorPopup) << "the offline panel is up";
    // This handler answers true, whereas the player closing the offline panel gives false. The
    // second call finds no trigger left to answer, so the count stays at 1.
    dispatcher->HandleOfflinePopupClosedForAdPopup();
    EXPECT_EQ(caller.calls, 1);
    EXPECT_TRUE(caller.result);
    dispatcher->HandleOfflinePopupClosedForAdPopup();
    EXPECT_EQ(caller.calls, 1);
}

} // namespace
} // namespace adtest
