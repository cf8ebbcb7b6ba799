#include "tests/journeys/JourneyDriver.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Reachability.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/screens/DOBPanelEntry.h"
#include "localisation/LocalisedText.h"

namespace journey {
namespace {

class MenusJourney : public JourneyTest {
protected:
    // A parent types a year into the year-of-birth panel and presses Return.
    ::testing::AssertionResult EnterYear(int year) {
        auto tapped = Tap("YearField");
        if (!tapped) return tapped;
        auto& events = engine::ui::EventSystem::current();
        events.InjectText({engine::ui::TextInputEvent::Kind::Text, std::to_string(year)});
        events.InjectText({engine::ui::TextInputEvent::Kind::Submit, {}});
        Frames(3);
        return ::testing::AssertionSuccess();
    }

    // Whether a picture of the named element or of one of its children is drawn visibly.
    static bool ShowsPicture(const std::string& name) {
        engine::GameObject* root = Drawn(name);
        if (!root) return false;
        for (const auto& e : engine::ui::EventSystem::current().DrawOrder()) {
            auto* image = dynamic_cast<engine::ui::Image*>(e.graphic);
            if (!image || !image->sprite || e.alpha * image->color.a < 0.5f) continue;
            for (engine::Transform* t = &image->gameObject().transform(); t; t = t->parent())
                if (&t->gameObject() == root) return true;
        }
        return false;
    }

    // The settings pane opens and closes with its button; its privacy link waits behind the
    // year-of-birth gate, which a child's year fails and a parent's year passes. The shipped
    // page address is a placeholder, so the passed gate says the page is not available. The
    // more-apps page waits behind the arithmetic gate.
    void SettingsAndGateOn(const std::string& screen) {
        SCOPED_TRACE(screen);
        ASSERT_EQ(Scene(), screen);
        ASSERT_TRUE(Tap("SettingsButton"));
        ASSERT_TRUE(Drawn("MusicButton")) << "no settings pane";
        ASSERT_TRUE(Reachable("MusicButton"));
        ASSERT_TRUE(Reachable("SFXButton"));
        ASSERT_TRUE(Reachable("BtnDropDown"));
        const std::size_t before = links.size();
        ASSERT_TRUE(Tap("PrivacyButton"));
        ASSERT_TRUE(Drawn("YearField")) << "no year-of-birth gate";
        ASSERT_TRUE(EnterYear(DOBPanelEntry::CurrentYear() - 8));
        EXPECT_FALSE(Drawn("YearField"));
        EXPECT_EQ(links.size(), before);
        ASSERT_TRUE(Tap("PrivacyButton"));
        EXPECT_FALSE(Drawn("PageNotAvailable"));
        ASSERT_TRUE(EnterYear(DOBPanelEntry::CurrentYear() - 35));
        EXPECT_FALSE(Drawn("YearField"));
        EXPECT_EQ(links.size(), before);
        EXPECT_TRUE(Drawn("PageNotAvailable"));
        // where it can be read: clear of the language button, dark letters on the light pane
        if (engine::GameObject* note = Drawn("PageNotAvailable")) {
            engine::GameObject* language = Drawn("BtnDropDown");
            ASSERT_NE(language, nullptr);
            const engine::Rect a = *ScreenRect(*note), b = *ScreenRect(*language);
            EXPECT_TRUE(a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y)
                << "the language button lies over the note";
            const engine::Color ink = note->GetComponent<engine::ui::Text>()->color;
            EXPECT_LT(ink.r + ink.g + ink.b, 1.5f) << "light letters on the light pane";
        }
        // the page of more apps waits behind the arithmetic gate: a wrong answer asks again,
        // and the settings button closes only the gate
        ASSERT_TRUE(Tap("CrossPromoButton"));
        ASSERT_TRUE(SumGateShown()) << "no arithmetic gate";
        EXPECT_FALSE(Drawn("CrossPromoButton"));
        ASSERT_TRUE(AnswerSumGate(false));
        EXPECT_TRUE(SumGateShown());
        EXPECT_FALSE(Drawn("MoreAppsLoading"));
        ASSERT_TRUE(Tap("SettingsButton"));
        EXPECT_FALSE(SumGateShown());
        EXPECT_TRUE(Drawn("MusicButton"));
        EXPECT_TRUE(Reachable("CrossPromoButton"));
        ASSERT_TRUE(Tap("SettingsButton"));
        EXPECT_FALSE(Drawn("MusicButton"));
        EXPECT_FALSE(Drawn("PageNotAvailable"));
        EXPECT_EQ(Scene(), screen);

        // past the gate the page opens over the pane; the back key closes it and leaves the
        // screen as it was, with no cover left
        ASSERT_TRUE(Tap("SettingsButton"));
        ASSERT_TRUE(Tap("CrossPromoButton"));
        ASSERT_TRUE(AnswerSumGate(true));
        ASSERT_TRUE(RunUntil([] { return Drawn("Blockade") != nullptr; }, 60 * 35)) << "the page never opened";
        BackKey(30);
        EXPECT_EQ(Scene(), screen);
        // the page slides out, then the overlay fades
        EXPECT_TRUE(RunUntil([] { return !Drawn("Blockade") && !Drawn("MoreAppsLoading"); }, 60 * 2));
        if (Drawn("MusicButton")) {  // screens that ignore the back key
            EXPECT_TRUE(Reachable("CrossPromoButton"));
            ASSERT_TRUE(Tap("SettingsButton"));
        }
        EXPECT_FALSE(Drawn("MusicButton"));
        EXPECT_EQ(Scene(), screen);
    }
};

TEST_F(MenusJourney, SettingsPaneAndYearGateOnEveryScreenThatShowsThem) {
    ToHeroSelect();
    if (HasFatalFailure()) return;
    SettingsAndGateOn("CharacterSelect");
    ASSERT_TRUE(Tap("BackButton"));
    ASSERT_TRUE(WaitForScene("Landing", 30));
    SettingsAndGateOn("Landing");
    ASSERT_TRUE(Tap("StartButton"));
    ASSERT_TRUE(WaitForScene("CharacterSelect", 30));
    Frames(10);
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("level_swiftail_01", 60 * 12));
    Frames(5);
    ASSERT_TRUE(PlayToEndPane());
    Frames(60 * 4);
    ASSERT_TRUE(Tap("ContinueButton"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 8));
    Frames(60);
    SettingsAndGateOn("LevelSelect");
    ASSERT_TRUE(Tap("CoverFlowButton"));
    ASSERT_TRUE(WaitForScene("LevelCoverFlow", 30));
    Frames(30);
    SettingsAndGateOn("LevelCoverFlow");
    // the back key closes the cover flow's open pane before it leaves
    ASSERT_TRUE(Tap("SettingsButton"));
    BackKey();
    EXPECT_FALSE(Drawn("MusicButton"));
    EXPECT_EQ(Scene(), "LevelCoverFlow");
    BackKey();
    ASSERT_TRUE(WaitForScene("CharacterSelect", 30));
    Frames(10);
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("ChapterSelect", 60 * 3));
    Frames(30);
    SettingsAndGateOn("ChapterSelect");
}

TEST_F(MenusJourney, LanguagePickerChangesEveryVisibleText) {
    ToHeroSelect();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tap("SettingsButton"));
    // the texts on screen that come from the language sheets
    auto localised = [] {
        std::map<engine::GameObject*, std::string> out;
        for (auto* t : engine::GameObject::FindObjectsOfType<engine::ui::Text>())
            if (t->gameObject().GetComponent<LocalisedText>() && Drawn(t->gameObject().name()) && !t->text.empty())
                out[&t->gameObject()] = t->text;
        return out;
    };
    const auto english = localised();
    ASSERT_GE(english.size(), 2u);
    ASSERT_TRUE(Shows("English"));
    ASSERT_TRUE(Tap("BtnDropDown"));
    ASSERT_TRUE(Drawn("Language_fr"));
    EXPECT_FALSE(Drawn("Language_en_GB"));  // the current language is not offered
    ASSERT_TRUE(Tap("Language_fr"));
    EXPECT_FALSE(Drawn("Language_fr"));     // the list closed
    EXPECT_TRUE(Shows("Français"));         // on the nameplate
    const auto french = localised();
    for (const auto& [go, text] : english) {
        ASSERT_TRUE(french.count(go)) << go->name() << " vanished";
        EXPECT_NE(french.at(go), text) << go->name() << " still shows \"" << text << "\"";
    }
    // and the next screen comes up in French too
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Tap("BackButton"));
    ASSERT_TRUE(WaitForScene("Landing", 30));
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_TRUE(Shows("Français"));
}

TEST_F(MenusJourney, MoreAppsOpensThePageAndReturnsToTheScreenItCameFrom) {
    network->Set(engine::platform::Reachability::NotReachable);  // the page's offline copy
    ToHeroSelect();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Tap("CrossPromoButton"));
    EXPECT_FALSE(Drawn("MoreAppsLoading"));
    ASSERT_TRUE(AnswerSumGate(true));
    EXPECT_FALSE(SumGateShown());
    EXPECT_TRUE(Drawn("MoreAppsLoading")) << "no loading overlay";
    // the page shows over the pane, and the pane is blocked meanwhile
    ASSERT_TRUE(RunUntil([] { return Drawn("Blockade") != nullptr; }, 60 * 35));
    EXPECT_FALSE(Reachable("MusicButton"));
    // the back key closes the page; the hero select's own back key closes its pane in the
    // same press
    BackKey(30);
    EXPECT_EQ(Scene(), "CharacterSelect");
    EXPECT_FALSE(Drawn("Blockade"));
    EXPECT_FALSE(Drawn("MoreAppsLoading"));
    EXPECT_FALSE(Drawn("MusicButton"));
    EXPECT_TRUE(Reachable("Hero Swiftail"));
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_TRUE(Reachable("MusicButton"));
    EXPECT_TRUE(Reachable("CrossPromoButton"));
}

TEST_F(MenusJourney, MoreAppsEntryWaitsBehindTheYearGate) {
    ToHeroSelect();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tap("BackButton"));
    ASSERT_TRUE(WaitForScene("Landing", 30));
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Tap("MoreAppsButton"));
    ASSERT_TRUE(Drawn("YearField"));
    EXPECT_FALSE(Drawn("MoreAppsPanel"));
    ASSERT_TRUE(EnterYear(DOBPanelEntry::CurrentYear() - 40));
    ASSERT_TRUE(Drawn("MoreAppsPanel"));
    ASSERT_TRUE(Tap("Close"));
    EXPECT_FALSE(Drawn("MoreAppsPanel"));
    EXPECT_TRUE(Reachable("MusicButton"));
    // the button flipped to its other look on the click; that look still has its picture
    EXPECT_TRUE(ShowsPicture("MoreAppsButton")) << "the button is a bare label after the gate";
    // a child's year keeps it closed
    ASSERT_TRUE(Tap("MoreAppsButton"));
    ASSERT_TRUE(EnterYear(DOBPanelEntry::CurrentYear() - 6));
    EXPECT_FALSE(Drawn("MoreAppsPanel"));
    EXPECT_FALSE(Drawn("YearField"));
    EXPECT_EQ(Scene(), "Landing");
}

TEST_F(MenusJourney, OfflineWithAConfigurationThatBlocksAdvertsShowsTheOfflineDialog) {
    // the trigger manager's stored configuration: the shipped default, blocking offline adverts
    auto text = engine::ReadFile(std::filesystem::path(GAME_ASSETS_DIR) / "Resources/MM/defaultConfig.json");
    ASSERT_TRUE(text);
    auto config = nlohmann::json::parse(*text);
    config["BlockInterstitialIfOffline"] = true;
    std::filesystem::create_directories(dir / "data/BF/MM");
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "data/BF/MM/config.json", config.dump(1)));
    network->Set(engine::platform::Reachability::NotReachable);

    Boot();
    ASSERT_TRUE(RunUntil([this] { return Scene() == "Landing"; }, 60 * 8));
    // the first start's advert cannot be fetched: the offline message shows instead
    ASSERT_TRUE(RunUntil([] { return Shows("No internet"); }, 60 * 3));
    EXPECT_FALSE(AdvertShown());
    EXPECT_FALSE(Reachable("StartButton"));
    Frames(60);  // the message settles before its button takes taps
    ASSERT_TRUE(Tap("CloseButton", 60));
    EXPECT_FALSE(Shows("No internet"));
    ASSERT_TRUE(Tap("StartButton"));
    EXPECT_TRUE(WaitForScene("CharacterSelect", 30));
}

} // namespace
} // namespace journey
