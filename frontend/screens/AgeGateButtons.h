#pragma once
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "frontend/widgets/CommonButton.h"

class DOBPanelEntry;

// Where the settings pane's outside pages live; the hosts are settings of the app.
struct OutsidePages {
    static inline std::string KidsSafeHost = "https://certification.example.org";
    static inline std::string PrivacyHost = "http://www.brackenfold.example";
    static std::string KidsSafePage() { return KidsSafeHost + "/certifiedproducts/tovarin_appseries.html"; }
    static std::string PrivacyPage() { return PrivacyHost + "/tovarin-privacy-policy/"; }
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

protected:
    virtual bool AlwaysClickSound() const { return false; }
    virtual bool FlipsOnClick() const { return false; }
    // 0 leaves the panel's canvas order as it is.
    virtual int PanelSortingOrder() const { return 10000; }
    virtual void ReportClick() = 0;
    virtual void OnPassed() = 0;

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
