#include "frontend/screens/AgeGateButtons.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "frontend/screens/DOBPanelEntry.h"
#include "gameplay/GameManager.h"

void AgeGateButton::onClick() {
    if (pGate) return;   // its panel is still open
    if (AlwaysClickSound() || HasSoundFacade()) PlayClick();
    if (FlipsOnClick()) Flip();
    engine::GameObject* panel = DOBTemplate ? engine::scene::Instantiate(*DOBTemplate) : nullptr;
    DOBPanelEntry* entry = panel ? panel->GetComponentInChildren<DOBPanelEntry>(true) : nullptr;
    if (!entry) {
        engine::Log::Error(gameObject().name() + ": the year-of-birth gate template is missing or has no DOBPanelEntry");
        if (panel) engine::GameObject::Destroy(panel);
        return;
    }
    pGate = entry;
    _panel = panel;
    if (const int order = PanelSortingOrder(); order != 0)
        if (auto* canvas = panel->GetComponentInChildren<engine::ui::Canvas>(true)) canvas->sortingOrder = order;
    panel->SetActive(true);
    entry->OnSuccess.Add(this, &AgeGateButton::OnAgeGateSuccess);
    entry->OnFail.Add(this, &AgeGateButton::OnAgeGateFail);
    ReportClick();
}

void AgeGateButton::OnAgeGateSuccess() {
    engine::Log::Info("AGE GATE SUCCESS");
    OnPassed();
    CleanUp();
}

void AgeGateButton::OnAgeGateFail() {
    engine::Log::Info("AGE GATE FAIL");
    CleanUp();
}

void AgeGateButton::OnDisable() { CleanUp(); }

void AgeGateButton::CleanUp() {
    DOBPanelEntry* entry = pGate.get();
    engine::GameObject* panel = _panel.get();
    pGate.reset();
    _panel.reset();
    if (entry) {
        entry->OnSuccess.Remove(this, &AgeGateButton::OnAgeGateSuccess);
        entry->OnFail.Remove(this, &AgeGateButton::OnAgeGateFail);
    }
    if (panel) engine::GameObject::Destroy(panel);
}

void KidsSafeButton::ReportClick() { GameManager::TrackEvent("app_screen", "Screen", "Privacy_Parental_Gate"); }

void KidsSafeButton::loadTerms() {
    GameManager::TrackEvent("exit", "Exit", "KidSafeLogo");
    engine::platform::OpenOutsideLink(OutsidePages::KidsSafePage());
}

void PrivacyButton::ReportClick() { GameManager::TrackEvent("app_screen", "Screen", "Privacy_Parental_Gate"); }

void PrivacyButton::loadTerms() {
    GameManager::TrackEvent("exit", "Exit", "Privacy_Policy");
    engine::platform::OpenOutsideLink(OutsidePages::PrivacyPage());
}

void MoreAppsButton::ReportClick() {
    GameManager::TrackEvent("app_screen", "Screen", "MoreApps_Parental_Gate");
    GameManager::TrackEvent("button", "Button", "more_apps_" + caller);
}

void MoreAppsButton::ShowMoreApps() {
    if (engine::GameObject* b = blockade.get()) b->SetActive(true);
    GameManager::TrackEvent("app_screen", "Screen", "MoreApps");
}

void MoreAppsButton::HandleClosed() {
    if (engine::GameObject* b = blockade.get()) b->SetActive(false);
}
