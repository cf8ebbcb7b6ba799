#include "frontend/screens/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "crosspromotion/CrossPromotionalButton.h"
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "frontend/screens/ParentalGate.h"

namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
} // namespace

void SettingsScreen::OnEnable() {
    _tool = Orvex::CrossPromotion::CrossPromotionalToolManager::Instance();
    if (auto* tool = _tool.get()) {
        _opened = tool->PromoToolOpened.Add(this, &SettingsScreen::PromoToolOpened);
        _closed = tool->PromoToolClosed.Add(this, &SettingsScreen::PromoToolClosed);
    }
    ShowCPT();
}

void SettingsScreen::OnDisable() {
    if (auto* tool = _tool.get()) {
        tool->PromoToolOpened.Remove(_opened);
        tool->PromoToolClosed.Remove(_closed);
    }
    _tool.reset();
    if (crossPromoTool && hideCPT) SetShown(crossPromoTool, false);
    // Closed with the page still up (one back key closes both), the pane would miss the
    // page's close and come back covered.
    SetShown(blockade, false);
    // A gate left open would come back with the pane, holding an answer meant for a pane
    // already closed.
    if (ParentalGate* gate = pGate.get()) gate->gameObject().SetActive(false);
}

void SettingsScreen::PromoToolOpened() { SetShown(blockade, true); }

void SettingsScreen::PromoToolClosed() { SetShown(blockade, false); }

void SettingsScreen::ShowCPT() { SetShown(crossPromoTool, true); }

void SettingsScreen::OpenParentalGate(std::function<void()> callback) {
    if (ParentalGate* gate = pGate.get()) {
        gate->currentCallback = std::move(callback);
        gate->gameObject().SetActive(true);
        gate->generateQuestion();
    }
    SetShown(crossPromoTool, false);
}

void SettingsScreen::OpenPromoToolBehindGate() {
    // Not again while the page is on its way.
    if (engine::GameObject* tool = crossPromoTool.get())
        if (auto* button = tool->GetComponent<engine::ui::Button>(); button && !button->interactable()) return;
    engine::Ref<SettingsScreen> self(this);
    OpenParentalGate([self] {
        SettingsScreen* pane = self.get();
        if (!pane) return;
        pane->ShowCPT();
        if (engine::GameObject* tool = pane->crossPromoTool.get())
            if (auto* button = tool->GetComponent<Orvex::CrossPromotion::CrossPromotionalButton>()) button->HandleButtonClicked();
    });
}
