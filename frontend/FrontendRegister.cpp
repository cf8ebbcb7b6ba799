/*
 * Describes the front end's component classes to the engine's reflection layer, pairing text names
 * with classes, their bases and chosen members. RegisterFrontend is the one function visible
 * outside; it runs CharSelectButton's own Register and then three local helpers for buttons,
 * screens and widgets. A class's entry here is a chain that starts with Type, names the base and
 * adds fields and methods by member pointer. The compiler checks the pointers but not the strings,
 * so renaming a member leaves its registered name as it was until the string is changed too.
 */
#include "frontend/FrontendRegister.h"

#include "engine/reflect/Type.h"
#include "engine/ui/UiCodecs.h"
#include "frontend/screens/AgeGateButtons.h"
#include "frontend/screens/CharSelectButton.h"
#include "frontend/screens/DOBPanelEntry.h"
#include "frontend/screens/Fade.h"
#include "frontend/screens/LandingController.h"
#include "frontend/screens/ParentalGate.h"
#include "frontend/screens/PermissionPlugin.h"
#include "frontend/screens/ScreenMarkers.h"
#include "frontend/screens/SettingsButton.h"
#include "frontend/screens/SettingsScreen.h"
#include "frontend/screens/SplashController.h"
#include "frontend/screens/TransitionController.h"
#include "frontend/widgets/CommonButton.h"
#include "frontend/widgets/MenuButtons.h"
#include "frontend/widgets/OverlayManager.h"
#include "frontend/widgets/PauseButton.h"
#include "frontend/widgets/Widgets.h"

namespace {
using engine::Behaviour;
using engine::reflect::Type;

// The buttons form a tree under CommonButton. A base is entered ahead of the classes that name it,
// here and again for AgeGateButton; put a new button below its base to keep that order.
void RegisterButtons() {
    using Assets::scripts::ui::BUTTONSTATE;
    // The pairs are written by hand, so a value added to BUTTONSTATE has no text name until it
    // gets a pair here.
    engine::reflect::EnumNames::Register<BUTTONSTATE>({{"DEFAULT", BUTTONSTATE::DEFAULT}, {"ACTIVE", BUTTONSTATE::ACTIVE}});
    // The members are pointed to from a free function, so each one listed has to stay accessible
    // from outside its class; making one private stops the build. The same holds for the other
    // chains below.
    Type<CommonButton>("CommonButton")
        .Base<Behaviour>()
        .Field("button", &CommonButton::button)
        .Field("buttonDefault", &CommonButton::buttonDefault)
        .Field("buttonDefaultPressed", &CommonButton::buttonDefaultPressed)
        .Field("buttonActive", &CommonButton::buttonActive)
        .Field("buttonActivePressed", &CommonButton::buttonActivePressed)
        .Field("onColor", &CommonButton::onColor)
        .Field("offColor", &CommonButton::offColor)
        .Field("depressed", &CommonButton::depressed)
        .Field("state", &CommonButton::state)
        .Method("onClick", &CommonButton::onClick)
        .Method("onActive", &CommonButton::onActive)
        .Method("onPressed", &CommonButton::onPressed)
        .Method("onDefault", &CommonButton::onDefault)
        .Method("onExit", &CommonButton::onExit);
    // These classes list no members: Base ties each of them to the CommonButton entry, where the
    // shared fields and methods stand. A field added to one of them is not exposed until its line
    // gets a Field call, as ContinueButton's has.
    Type<StartButton>("StartButton").Base<CommonButton>();
    Type<BackButton>("BackButton").Base<CommonButton>();
    Type<ChapterBackButton>("ChapterBackButton").Base<CommonButton>();
    Type<LevelBackButton>("LevelBackButton").Base<CommonButton>();
    Type<SwitchButton>("SwitchButton").Base<CommonButton>();
    Type<HomeButton>("HomeButton").Base<CommonButton>();
    Type<CoverFlowButton>("CoverFlowButton").Base<CommonButton>();
    Type<RestartButton>("RestartButton").Base<CommonButton>();
    Type<ContinueButton>("ContinueButton").Base<CommonButton>().Field("clicked", &ContinueButton::clicked);
    Type<EndGameButton>("EndGameButton").Base<CommonButton>();
    Type<PauseButton>("PauseButton").Base<CommonButton>().Field("pausePane", &PauseButton::pausePane);
    Type<SettingsButton>("SettingsButton")
        .Base<CommonButton>()
        .Field("settingsPane", &SettingsButton::settingsPane)
        .Field("parentalGate", &SettingsButton::parentalGate);
    Type<MusicButton>("MusicButton").Base<CommonButton>();
    Type<SFXButton>("SFXButton").Base<CommonButton>();
    Type<parentalAnswerButton>("parentalAnswerButton")
        .Base<CommonButton>()
        .Field("answerText", &parentalAnswerButton::answerText)
        .Field("pGate", &parentalAnswerButton::pGate)
        .Method("setAnswer", &parentalAnswerButton::setAnswer);
    // The middle step of a longer chain: three classes below name AgeGateButton as their base, and
    // it names CommonButton. Its two fields are therefore listed once here and not repeated for
    // each of the three.
    Type<AgeGateButton>("AgeGateButton")
        .Base<CommonButton>()
        .Field("DOBTemplate", &AgeGateButton::DOBTemplate)
        .Field("notAvailable", &AgeGateButton::notAvailable);
    Type<KidsSafeButton>("KidsSafeButton").Base<AgeGateButton>();
    Type<PrivacyButton>("PrivacyButton").Base<AgeGateButton>();
    // Reaches CommonButton by way of AgeGateButton. Naming CommonButton here instead would drop
    // the link to the entry that lists DOBTemplate and notAvailable.
    Type<MoreAppsButton>("MoreAppsButton")
        .Base<AgeGateButton>()
        .Field("blockade", &MoreAppsButton::blockade)
        .Field("caller", &MoreAppsButton::caller)
        .Method("HandleClosed", &MoreAppsButton::HandleClosed);
}

// Each chain in this helper has Behaviour as its base, so no entry here relies on another one for
// its parent, unlike the buttons.
void RegisterScreens() {
    Type<SplashController>("SplashController")
        .Base<Behaviour>()
        .Field("Orvex", &SplashController::Orvex)
        .Field("OrvexText", &SplashController::OrvexText)
        .Field("brackenfold", &SplashController::brackenfold)
        .Method("SetupTimeout", &SplashController::SetupTimeout);
    // ParentalGate and SettingsButton are fields of LandingController here, although classes of
    // the same names have entries of their own. The class scope in the pointer picks the member.
    Type<LandingController>("LandingController")
        .Base<Behaviour>()
        .Field("SettingsPane", &LandingController::SettingsPane)
        .Field("ParentalGate", &LandingController::ParentalGate)
        .Field("SettingsButton", &LandingController::SettingsButton)
        .Field("AdsPopUp", &LandingController::AdsPopUp)
        .Method("CloseAdsPopUp", &LandingController::CloseAdsPopUp);
    // The registered name spells out the namespaces. Shortening it would enter the class under a
    // different name, and a lookup by the full one would no longer match.
    Type<Assets::scripts::ui::Fade>("Assets::scripts::ui::Fade")
        .Base<Behaviour>()
        .Field("autoFadeOut", &Assets::scripts::ui::Fade::autoFadeOut);
    // The first twelve fields are three sets of four, for swiftail, skywyn and grappo: mask,
    // whiteout, character and transition parent. vortexSpinner and fade stand outside the sets.
    // Nothing is built from a list, so another set would need four more lines.
    Type<TransitionController>("TransitionController")
        .Base<Behaviour>()
        .Field("swiftailMask", &TransitionController::swiftailMask)
        .Field("swiftailWhiteout", &TransitionController::swiftailWhiteout)
        .Field("swiftailCharacter", &TransitionController::swiftailCharacter)
        .Field("swiftailTransitionParent", &TransitionController::swiftailTransitionParent)
        .Field("skywynMask", &TransitionController::skywynMask)
        .Field("skywynWhiteout", &TransitionController::skywynWhiteout)
        .Field("skywynCharacter", &TransitionController::skywynCharacter)
        .Field("skywynTransitionParent", &TransitionController::skywynTransitionParent)
        .Field("grappoMask", &TransitionController::grappoMask)
        .Field("grappoWhiteout", &TransitionController::grappoWhiteout)
        .Field("grappoCharacter", &TransitionController::grappoCharacter)
        .Field("grappoTransitionParent", &TransitionController::grappoTransitionParent)
        .Field("vortexSpinner", &TransitionController::vortexSpinner)
        .Field("fade", &TransitionController::fade)
        .Method("endTransition", &TransitionController::endTransition);
    // An entry with no members still gives the class a registered name and a base, so these lines
    // are needed although they expose nothing more.
    Type<LoadingSpinner>("LoadingSpinner").Base<Behaviour>();
    Type<EmptyScene>("EmptyScene").Base<Behaviour>();
    Type<LevelCompleteController>("LevelCompleteController").Base<Behaviour>();
    Type<ScreenCharSelect>("ScreenCharSelect").Base<Behaviour>();
    Type<ScreenLevelSelect>("ScreenLevelSelect").Base<Behaviour>();
    // PromoToolOpened and PromoToolClosed share their names with the two events in
    // CrossPromotionLink, but listing a method here subscribes nothing; that takes a separate Add
    // on the event.
    Type<SettingsScreen>("SettingsScreen")
        .Base<Behaviour>()
        .Field("hideCPT", &SettingsScreen::hideCPT)
        .Field("blockade", &SettingsScreen::blockade)
        .Field("crossPromoTool", &SettingsScreen::crossPromoTool)
        .Field("pGate", &SettingsScreen::pGate)
        .Method("ShowCPT", &SettingsScreen::ShowCPT)
        .Method("OpenPromoToolBehindGate", &SettingsScreen::OpenPromoToolBehindGate)
        .Method("PromoToolOpened", &SettingsScreen::PromoToolOpened)
        .Method("PromoToolClosed", &SettingsScreen::PromoToolClosed);
    // The three answers are separate fields, not a list, so a fourth would need a member in the
    // class and a line here.
    Type<ParentalGate>("ParentalGate")
        .Base<Behaviour>()
        .Field("charSwitchButton", &ParentalGate::charSwitchButton)
        .Field("answer1", &ParentalGate::answer1)
        .Field("answer2", &ParentalGate::answer2)
        .Field("answer3", &ParentalGate::answer3)
        .Field("firstnumber", &ParentalGate::firstnumber)
        .Field("secondnumber", &ParentalGate::secondnumber)
        .Field("sum", &ParentalGate::sum)
        .Field("operatorSymbol", &ParentalGate::operatorSymbol)
        .Method("generateQuestion", &ParentalGate::generateQuestion)
        .Method("answerQuestion", &ParentalGate::answerQuestion);
    // The entry holds pointers to minAge and maxAge, not their values, so changing a limit needs
    // no change here.
    Type<DOBPanelEntry>("DOBPanelEntry")
        .Base<Behaviour>()
        .Field("minAge", &DOBPanelEntry::minAge)
        .Field("maxAge", &DOBPanelEntry::maxAge)
        .Field("DOBInput", &DOBPanelEntry::DOBInput)
        .Method("HandleSubmitDOB", &DOBPanelEntry::HandleSubmitDOB);
    Type<PermissionPlugin>("PermissionPlugin")
        .Base<Behaviour>()
        .Field("btnPermission", &PermissionPlugin::btnPermission)
        .Method("OpenSettings", &PermissionPlugin::OpenSettings);
}

void RegisterWidgets() {
    Type<OverlayRegister>("OverlayRegister").Base<Behaviour>();
    Type<AutoSizeText>("AutoSizeText").Base<Behaviour>().Field("text", &AutoSizeText::text);
    Type<HighscoreFlag>("HighscoreFlag")
        .Base<Behaviour>()
        .Field("scoreText", &HighscoreFlag::scoreText)
        .Field("scoreImage", &HighscoreFlag::scoreImage);
    Type<ContentHeightFitter>("ContentHeightFitter").Base<Behaviour>().Field("target", &ContentHeightFitter::target);
    Type<TextScrollWithSlider>("TextScrollWithSlider")
        .Base<Behaviour>()
        .Field("scrollRect", &TextScrollWithSlider::scrollRect)
        .Field("slider", &TextScrollWithSlider::slider)
        .Method("handleScrollValueChanged", &TextScrollWithSlider::handleScrollValueChanged)
        .Method("handleSliderChange", &TextScrollWithSlider::handleSliderChange);
    // The order differs from CharacterDetector's below, which starts with swiftail. Each string is
    // paired with its own pointer, so order does not affect which member a name reaches.
    Type<CharacterAmuletIcon>("CharacterAmuletIcon")
        .Base<Behaviour>()
        .Field("AmuletGrappo", &CharacterAmuletIcon::AmuletGrappo)
        .Field("AmuletSwiftail", &CharacterAmuletIcon::AmuletSwiftail)
        .Field("AmuletSkywyn", &CharacterAmuletIcon::AmuletSkywyn)
        .Field("AmuletImage", &CharacterAmuletIcon::AmuletImage);
    Type<CharacterDetector>("CharacterDetector")
        .Base<Behaviour>()
        .Field("swiftail", &CharacterDetector::swiftail)
        .Field("skywyn", &CharacterDetector::skywyn)
        .Field("grappo", &CharacterDetector::grappo);
    Type<CTAPushNotification>("CTAPushNotification")
        .Base<Behaviour>()
        .Method("EnableNotifcations", &CTAPushNotification::EnableNotifcations)
        .Method("CloseWindow", &CTAPushNotification::CloseWindow);
    // The one entry in this helper that does not hang from Behaviour directly; Base has to name
    // the class's real parent.
    Type<TransparentTouchArea>("TransparentTouchArea").Base<engine::ui::Graphic>();
    Type<NewLevelCTA>("NewLevelCTA").Base<Behaviour>();
    Type<CTAParticles>("CTAParticles").Base<Behaviour>().Field("CTAContainer", &CTAParticles::CTAContainer);
    Type<VersionBuildText>("VersionBuildText").Base<Behaviour>();
}
} // namespace

// Has to run before front-end classes are looked up by name, since their entries are made by these
// calls.
void RegisterFrontend() {
    // Runs ahead of RegisterButtons, so it cannot count on CommonButton's entry being there yet.
    Assets::scripts::ui::CharSelectButton::Register();
    RegisterButtons();
    RegisterScreens();
    RegisterWidgets();
}
