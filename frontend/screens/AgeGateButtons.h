#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <string>

#include "engine/assets/Resources.h"
#include "frontend/widgets/CommonButton.h"

class DOBPanelEntry;

// Where the settings pane's outside pages live: settings of the app, read on first use from
// the resource SETTINGS_RESOURCE ("PrivacyPolicyURL", "ChildSafetyCertificateURL"). A page
// whose address is empty or a placeholder is not available.
struct OutsidePages {
    static constexpr const char* SETTINGS_RESOURCE = "Settings/OutsidePages";
    static std::string KidsSafePage();
    static std::string PrivacyPage();
    static bool IsAvailable(const std::string& page);
    // Tests: set both addresses (nullopt: read the settings again on next use).
    static void SetForTests(std::optional<std::pair<std::string, std::string>> privacyAndKidsSafe);
};

// A button whose job waits behind a year-of-birth gate panel made from DOBTemplate. The
// panel closes at its first outcome or when the button is disabled; while one is open a
// further click makes no second panel.
class AgeGateButton : public CommonButton {
public:
    std::shared_ptr<engine::assets::Prefab> DOBTemplate;

    void onClick() override;
    void OnDisable() override;
    void OnAgeGateSuccess();
    void OnAgeGateFail();
    // The open panel, or null.
    DOBPanelEntry* Panel() const { return pGate.get(); }

    // Shown when the gate is passed but the outside page is not available; hidden again
    // when the button is disabled (the pane closes).
    engine::Ref<engine::GameObject> notAvailable;

protected:
    virtual bool AlwaysClickSound() const { return false; }
    virtual bool FlipsOnClick() const { return false; }
    // 0 leaves the panel's canvas order as it is.
    virtual int PanelSortingOrder() const { return 10000; }
    virtual void ReportClick() = 0;
    virtual void OnPassed() = 0;

    // Opens `page` when it is available; otherwise shows `notAvailable` and logs why.
    void OpenPage(const std::string& page, const char* what);

private:
    void CleanUp();

    engine::Ref<DOBPanelEntry> pGate;
    engine::Ref<engine::GameObject> _panel;   // the template's root
};

class KidsSafeButton final : public AgeGateButton {
public:
    void loadTerms();

protected:
    void ReportClick() override;
    void OnPassed() override { loadTerms(); }
};

class PrivacyButton final : public AgeGateButton {
public:
    void loadTerms();

protected:
    void ReportClick() override;
    void OnPassed() override { loadTerms(); }
};

class MoreAppsButton final : public AgeGateButton {
public:
    engine::Ref<engine::GameObject> blockade;
    std::string caller = "settings";

    void ShowMoreApps();
    void HandleClosed();

protected:
    bool AlwaysClickSound() const override { return true; }
    bool FlipsOnClick() const override { return true; }
    int PanelSortingOrder() const override { return 0; }
    void ReportClick() override;
    void OnPassed() override { ShowMoreApps(); }
};
