/*
 * Puts a year-of-birth panel between a click and the action behind it. AgeGateButton::onClick
 * makes the panel, listens for its outcome and reports the click; success runs the subclass's
 * OnPassed, and success, failure and disabling all end in CleanUp. The privacy and child-safety
 * buttons then go through OpenPage with addresses cached from a settings resource, while the
 * more-apps button raises a blocker and reports a screen event. pGate and _panel are set together
 * and cleared together, and a live pGate is what stops a second panel.
 */
#include "frontend/screens/AgeGateButtons.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "frontend/screens/DOBPanelEntry.h"
#include "gameplay/GameManager.h"

void AgeGateButton::onClick() {
    if (pGate) return;   // its panel is still open
    // Without AlwaysClickSound, the click is heard only when HasSoundFacade says so.
    if (AlwaysClickSound() || HasSoundFacade()) PlayClick();
    if (FlipsOnClick()) Flip();
    engine::GameObject* panel = DOBTemplate ? engine::scene::Instantiate(*DOBTemplate) : nullptr;
    DOBPanelEntry* entry = panel ? panel->GetComponentInChildren<DOBPanelEntry>(true) : nullptr;
    // Covers both a missing template and one without the entry component. A panel already made is
    // destroyed here because _panel does not hold it yet, so CleanUp would not find it.
    if (!entry) {
        engine::Log::Error(gameObject().name() + ": the year-of-birth gate template is missing or has no DOBPanelEntry");
        if (panel) engine::GameObject::Destroy(panel);
        return;
    }
    pGate = entry;
    _panel = panel;
    // Zero keeps the canvas order the template came with, as MoreAppsButton asks.
    if (const int order = PanelSortingOrder(); order != 0)
        if (auto* canvas = panel->GetComponentInChildren<engine::ui::Canvas>(true)) canvas->sortingOrder = order;
    panel->SetActive(true);
    entry->OnSuccess.Add(this, &AgeGateButton::OnAgeGateSuccess);
    entry->OnFail.Add(this, &AgeGateButton::OnAgeGateFail);
    ReportClick();
}

void AgeGateButton::OnAgeGateSuccess() {
    engine::Log::Info("AGE GATE SUCCESS");
    // The action runs first, while pGate and _panel are still set; CleanUp then drops the panel.
    OnPassed();
    CleanUp();
}

void AgeGateButton::OnAgeGateFail() {
    engine::Log::Info("AGE GATE FAIL");
    CleanUp();
}

void AgeGateButton::OnDisable() {
    CleanUp();
    if (engine::GameObject* note = notAvailable.get()) note->SetActive(false);
}

void AgeGateButton::OpenPage(const std::string& page, const char* what) {
    if (OutsidePages::IsAvailable(page)) {
        // Takes down a note left by an earlier attempt that found no page.
        if (engine::GameObject* note = notAvailable.get()) note->SetActive(false);
        engine::platform::OpenOutsideLink(page);
        return;
    }
    engine::Log::Warning(std::string("The ") + what + " page is not available (address " +
                         (page.empty() ? std::string("not set") : page) + "); nothing is opened");
    if (engine::GameObject* note = notAvailable.get()) note->SetActive(true);
}

namespace {

struct PageSettings {
    bool loaded = false;
    std::string privacy, kidsSafe;
};

PageSettings& Pages() {
    static PageSettings pages;
    if (!pages.loaded) {
        // Set before loading, so a missing or broken resource is logged once and not tried again
        // at each call.
        pages.loaded = true;
        auto asset = engine::assets::Resources::Load<engine::assets::TextAsset>(OutsidePages::SETTINGS_RESOURCE);
        const auto doc = asset ? engine::ParseJson(asset->text) : nlohmann::json();
        if (!doc.is_object()) {
            engine::Log::Error(std::string("The outside-page settings Resources/") + OutsidePages::SETTINGS_RESOURCE +
                               " are missing or unreadable; the pages are not available");
            return pages;
        }
        // An absent key gives an empty text silently; a key of another type, such as a number, is
        // logged and also gives an empty text.
        auto text = [&](const char* key) {
            auto it = doc.find(key);
            if (it != doc.end() && it->is_string()) return it->get<std::string>();
            if (it != doc.end()) engine::Log::Error(std::string("The outside-page setting \"") + key + "\" is not a text");
            return std::string();
        };
        pages.privacy = text("PrivacyPolicyURL");
        pages.kidsSafe = text("ChildSafetyCertificateURL");
    }
    return pages;
}

} // namespace

std::string OutsidePages::KidsSafePage() { return Pages().kidsSafe; }
std::string OutsidePages::PrivacyPage() { return Pages().privacy; }

bool OutsidePages::IsAvailable(const std::string& page) {
    return engine::platform::IsOutsideLinkAllowed(page) && !engine::platform::IsPlaceholderAddress(page);
}

void OutsidePages::SetForTests(std::optional<std::pair<std::string, std::string>> privacyAndKidsSafe) {
    // Pages() loads first and marks the settings as loaded, so a later read does not overwrite the
    // test addresses. Assigning a fresh PageSettings clears that mark, which makes the next use
    // read the resource again.
    PageSettings& pages = Pages();
    if (!privacyAndKidsSafe) {
        pages = PageSettings{};
        return;
    }
    pages.privacy = privacyAndKidsSafe->first;
    pages.kidsSafe = privacyAndKidsSafe->second;
}

void AgeGateButton::CleanUp() {
    DOBPanelEntry* entry = pGate.get();
    engine::GameObject* panel = _panel.get();
    // Both members are cleared before anything is removed or destroyed, so a further call, such as
    // OnDisable after an outcome, finds nothing left to do.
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
    OpenPage(OutsidePages::KidsSafePage(), "child-safety certificate");
}

void PrivacyButton::ReportClick() { GameManager::TrackEvent("app_screen", "Screen", "Privacy_Parental_Gate"); }

void PrivacyButton::loadTerms() {
    GameManager::TrackEvent("exit", "Exit", "Privacy_Policy");
    OpenPage(OutsidePages::PrivacyPage(), "privacy policy");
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
