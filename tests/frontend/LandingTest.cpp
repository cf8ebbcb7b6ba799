/*
 * Drives the landing screen as a player would, by taps at fixed points, typed text and the back
 * key. The settings button opens a pane, and its privacy and more-apps buttons first put up a
 * year-of-birth panel; a passed gate leads on to the page or the panel asked for. The tests watch
 * the shared records of the fixture: opened links, quits, logged lines and the current screen
 * name. OpenLanding comes first in each test, after any change to the outside pages or the
 * platform services that the screen should see.
 */
#include "frontend/ScreenFixture.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "frontend/screens/AgeGateButtons.h"
#include "frontend/screens/DOBPanelEntry.h"
#include "frontend/screens/LandingController.h"
#include "frontend/screens/SettingsButton.h"

namespace {
using engine::GameObject;
using engine::Vector2;
using engine::scene::SceneManager;

// These points must hit the controls of the shipped landing scene and year panel, so moving a
// control there means changing its point here.
constexpr Vector2 kSettingsButton{140, 960};
constexpr Vector2 kPrivacyButton{710, 540};
constexpr Vector2 kMoreAppsButton{1210, 740};
constexpr Vector2 kGateOk{960, 320};

class LandingTest : public fetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        CopyShipped("scenes/Landing.json");
        CopyShipped("Resources/UI/DOBPanel.json");
        CopyShipped("Resources/Settings/OutsidePages.json");
        // The pages are static and another test may have replaced them; clearing that brings back
        // the ones from the settings file copied above.
        OutsidePages::SetForTests(std::nullopt);
    }
    void OpenLanding() {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Landing"));
        Step(2);
    }
    // Null while the pane is closed, which is how the tests tell open from closed.
    static GameObject* Pane() { return Named("SettingsPane"); }
    static DOBPanelEntry* Panel() { return GameObject::FindObjectOfType<DOBPanelEntry>(); }
    // Sets the text directly and taps OK, without going through the keyboard. The panel must
    // already be open.
    void EnterYear(int year) {
        DOBPanelEntry* panel = Panel();
        ASSERT_NE(panel, nullptr);
        panel->DOBInput->set_text(std::to_string(year));
        Tap(kGateOk);
    }
};

TEST_F(LandingTest, TheFirstStartTriggerIsAskedForOnceAnInstallation) {
    OpenLanding();
    EXPECT_EQ(manager->triggers, (std::vector<std::string>{"AppStart/"}));
    EXPECT_EQ(engine::platform::Platform::Prefs().GetInt(LandingController::ADS_POPUP_KEY), 1);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Landing");

    OpenLanding();   // back on the landing in the same run
    // A later run reads the stored key afresh.
    const auto file = engine::platform::Platform::Prefs().File();
    // The path is copied before the old preferences object is replaced. The new object knows just
    // what reached the file, so the third opening stays silent only if the key was really saved.
    engine::platform::Platform::SetPrefs(std::make_unique<engine::platform::Preferences>(file));
    OpenLanding();
    EXPECT_EQ(manager->triggers.size(), 1u);
}

// The first three flags set the scene up before the key is pressed; the last three fields say what
// must hold after it.
struct BackCase {
    const char* name;
    bool paneMissing;
    bool paneOpen;
    bool gateOpen;
    int quits;
    bool paneAfter;
    bool gateAfter;
};

class LandingBackKey : public LandingTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(LandingBackKey, QuitsOrClosesTheInnermostOpenPart) {
    const BackCase& c = GetParam();
    OpenLanding();
    auto* landing = GameObject::FindObjectOfType<LandingController>();
    ASSERT_NE(landing, nullptr);
    GameObject* gate = landing->ParentalGate.get();
    ASSERT_NE(gate, nullptr);
    // The pane is opened by a tap before its reference may be cleared, because the tap needs that
    // reference.
    if (c.paneOpen) Tap(kSettingsButton);
    if (c.gateOpen) gate->SetActive(true);
    if (c.paneMissing) landing->SettingsPane = nullptr;
    // Taken after the set-up, since opening the pane changes the screen name as well.
    const std::string screen = GameManager::CurrentActiveScreen;

    BackKey();
    EXPECT_EQ(quits, c.quits);
    EXPECT_EQ(Pane() != nullptr, c.paneAfter);
    EXPECT_EQ(gate->activeSelf(), c.gateAfter);
    EXPECT_EQ(GameManager::CurrentActiveScreen, screen) << "the back key keeps the screen name";
    if (c.paneOpen && !c.paneAfter) {
        // Closing by key must also reset the button that opened the pane, or it would go on
        // looking pressed.
        EXPECT_EQ(landing->SettingsButton->state, Assets::scripts::ui::BUTTONSTATE::DEFAULT);
    }
}

// One press closes one layer. With pane and gate open the gate goes and the pane stays; with the
// pane alone the pane goes; with nothing open, or no pane at all, the game quits once.
INSTANTIATE_TEST_SUITE_P(Table, LandingBackKey,
                         ::testing::Values(BackCase{"PaneClosed", false, false, false, 1, false, false},
                                           BackCase{"NoPane", true, false, false, 1, false, false},
                                           BackCase{"PaneAndGateOpen", false, true, true, 0, true, false},
                                           BackCase{"PaneOpen", false, true, false, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LandingTest, ThePrivacyPageOpensOnlyAfterAPassedYearOfBirthGate) {
    OutsidePages::SetForTests(std::pair<std::string, std::string>{"http://127.0.0.1/privacy/", "http://127.0.0.1/kids/"});
    OpenLanding();
    Tap(kSettingsButton);
    ASSERT_NE(Pane(), nullptr);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Settings");

    Tap(kPrivacyButton);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Parental_Gate");
    // At 17 the gate fails: its panel closes, no link opens and the screen name goes back to the
    // settings.
    EnterYear(DOBPanelEntry::CurrentYear() - 17);
    EXPECT_TRUE(log->Contains("AGE GATE FAIL"));
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Settings");

    // A double tap makes one panel, and its one right answer opens the page once.
    Tap(kPrivacyButton);
    // The second tap comes while the panel is already open and must not stack another one on top.
    Tap(kPrivacyButton);
    EXPECT_EQ(GameObject::FindObjectsOfType<DOBPanelEntry>().size(), 1u);
    EXPECT_TRUE(links.empty());
    EnterYear(DOBPanelEntry::CurrentYear() - 30);
    EXPECT_EQ(links, (std::vector<std::string>{OutsidePages::PrivacyPage()}));
    EXPECT_EQ(Panel(), nullptr);
    // The panel is gone, so a further tap where its OK button stood must not open the page again.
    Tap(kGateOk);
    EXPECT_EQ(links.size(), 1u);
}

// Typed on a keyboard: the year and Return pass the gate; leaving the field unsubmitted does not.
TEST_F(LandingTest, TheYearFieldTakesTypingAndReturn) {
    OutsidePages::SetForTests(std::pair<std::string, std::string>{"http://127.0.0.1/privacy/", "http://127.0.0.1/kids/"});
    OpenLanding();
    Tap(kSettingsButton);
    Tap(kPrivacyButton);
    ASSERT_NE(Panel(), nullptr);
    GameObject* field = &Panel()->DOBInput->gameObject();
    const engine::Rect r = engine::ui::RectTransform::Of(*field).CanvasPlacement().rect;
    const float scale = field->GetComponentInParent<engine::ui::Canvas>()->scaleFactor();
    // The field's centre is worked out in canvas units and multiplied by the canvas scale, because
    // taps are given in screen points.
    const Vector2 at{(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale};
    auto& events = engine::ui::EventSystem::current();
    // Makes sure that nothing covers the field; otherwise the taps below would go elsewhere and
    // the test would fail for an unclear reason.
    ASSERT_EQ(events.RaycastUi(at), field);

    Tap(at);
    Tap({960, 1040});   // away from the field, still on the panel: the edit ends, nothing is decided
    EXPECT_NE(Panel(), nullptr);
    EXPECT_FALSE(log->Contains("AGE GATE"));

    // The field lost its focus with the tap beside it, so it is tapped again before text is sent.
    // The year must come before the submit event, which carries no text of its own.
    Tap(at);
    events.InjectText({engine::ui::TextInputEvent::Kind::Text, std::to_string(DOBPanelEntry::CurrentYear() - 30)});
    events.InjectText({engine::ui::TextInputEvent::Kind::Submit, {}});
    Step(2);
    EXPECT_TRUE(log->Contains("AGE GATE SUCCESS"));
    EXPECT_EQ(links, (std::vector<std::string>{OutsidePages::PrivacyPage()}));
    EXPECT_EQ(Panel(), nullptr);
}

// The shipped addresses are placeholders: after a passed gate the pane says the page is not
// available, and nothing is opened.
TEST_F(LandingTest, APlaceholderPageIsNotOpenedAndSaysSo) {
    OpenLanding();
    EXPECT_NE(OutsidePages::PrivacyPage().find(".example"), std::string::npos);
    Tap(kSettingsButton);
    ASSERT_NE(Pane(), nullptr);
    // The note is part of the pane from the start but inactive, so it is fetched through its
    // parent and its pointer is kept for the check after the gate.
    engine::Transform* noteAt = Pane()->transform().Find("PageNotAvailable");
    ASSERT_NE(noteAt, nullptr);
    GameObject* note = &noteAt->gameObject();
    EXPECT_FALSE(note->activeSelf());
    Tap(kPrivacyButton);
    EnterYear(DOBPanelEntry::CurrentYear() - 30);
    EXPECT_TRUE(links.empty());
    EXPECT_TRUE(note->activeSelf());
    EXPECT_TRUE(log->Contains("The privacy policy page is not available"));
}

TEST_F(LandingTest, TheBackKeyClosesAnOpenGateWithoutPassingIt) {
    OpenLanding();
    Tap(kSettingsButton);
    Tap(kPrivacyButton);
    ASSERT_NE(Panel(), nullptr);
    // Unlike the arithmetic gate in the table above, the year panel does not take a press for
    // itself: pane and panel close together. The next press then finds nothing open and quits.
    BackKey();
    EXPECT_EQ(Pane(), nullptr);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(links.empty());
    BackKey();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(links.empty());
}

TEST_F(LandingTest, MoreAppsShowsItsPanelAfterTheGate) {
    OpenLanding();
    Tap(kSettingsButton);
    Tap(kMoreAppsButton);
    // The tap alone must not show the panel; it appears after the year is accepted, and no link is
    // opened on the way.
    EXPECT_EQ(Named("MoreAppsPanel"), nullptr);
    EnterYear(DOBPanelEntry::CurrentYear() - 40);
    EXPECT_NE(Named("MoreAppsPanel"), nullptr);
    EXPECT_TRUE(links.empty());
}

} // namespace

namespace {

// Notifications off until the settings are opened.
class RecordingBridge final : public engine::platform::AndroidBridge {
public:
    std::string GetLanguage() const override { return "en_GB"; }
    std::string GetLocale() const override { return "en_GB"; }
    bool GetAreNotificationsEnabled() const override { return enabled; }
    // Counts the request and leaves enabled as it is; the test switches that on itself.
    void OpenNotificationSettings() override { ++opened; }
    int ApiLevel() const override { return 33; }
    bool enabled = false;
    int opened = 0;
};

TEST_F(LandingTest, TheNotificationPromptShowsWhileNotificationsAreOffAndOpensTheSettings) {
    auto bridge = std::make_unique<RecordingBridge>();
    // Platform takes ownership of the bridge, so this plain pointer is kept to read the counter
    // and change the setting later.
    RecordingBridge* android = bridge.get();
    engine::platform::Platform::SetAndroid(std::move(bridge));
    OpenLanding();
    const Vector2 allow{1260, 280};
    for (int opening = 0; opening < 2; ++opening) {   // a second opening adds no second handler
        Tap(kSettingsButton);
        ASSERT_NE(Named("NotificationPrompt"), nullptr);
        Tap(allow);
        // Two taps in all must give 2. If reopening the pane added another handler, the second tap
        // would count twice and give 3.
        EXPECT_EQ(android->opened, opening + 1);
        Tap(kSettingsButton);   // closes the pane
        ASSERT_EQ(Pane(), nullptr);
    }
    // The pane is opened afresh after the change, since the prompt is decided when the pane opens.
    android->enabled = true;
    Tap(kSettingsButton);
    EXPECT_EQ(Named("NotificationPrompt"), nullptr);
    EXPECT_TRUE(log->Contains("Push notifications enabled : True"));
}

} // namespace
