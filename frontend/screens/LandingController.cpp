/*
 * Sets up the landing screen on Start and answers the back key in Update. Start hides the advert
 * popup, sends the first-start trigger if the stored flag is still 0, and names the screen. Update
 * closes one layer per key press, gate before pane, and quits when the pane is not showing.
 */
#include "frontend/screens/LandingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "frontend/AppQuit.h"
#include "frontend/screens/SettingsButton.h"
#include "gameplay/GameManager.h"
#include "monetisation/MonetisationManager.h"

namespace {
bool ActiveInHierarchy(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
} // namespace

void LandingController::CloseAdsPopUp() {
    if (engine::GameObject* popup = AdsPopUp.get()) popup->SetActive(false);
}

void LandingController::Start() {
    engine::Log::Info("LandingController::Start");
    CloseAdsPopUp();
    auto& prefs = engine::platform::Platform::Prefs();
    if (prefs.GetInt(ADS_POPUP_KEY, 0) == 0) {
        if (auto* manager = Orvex::MonetisationManager::MonetisationManager::Instance.get())
            manager->EventTrigger("AppStart", "", nullptr);
        else
            engine::Log::Warning("Landing: no monetisation manager for the first-start trigger");
        // Set even when no manager was there, so the trigger is tried on one start only, provided
        // the save works.
        prefs.SetInt(ADS_POPUP_KEY, 1);
        if (!prefs.Save()) engine::Log::Error("Landing: could not save the preferences");
    }
    GameManager::CurrentActiveScreen = "Landing";
    GameManager::TrackEvent("app_screen", "Screen", "Landing");
}

void LandingController::Update() {
    if (!engine::input::Input::GetBackKeyDown()) return;
    // A missing pane counts as closed, so past this check SettingsPane can be used without another
    // test.
    if (!ActiveInHierarchy(SettingsPane)) {
        AppQuit::Quit();
        return;
    }
    if (ActiveInHierarchy(ParentalGate)) {
        ParentalGate->SetActive(false);
        return;
    }
    if (auto* button = SettingsButton.get()) button->onDefault();
    SettingsPane->SetActive(false);
}
