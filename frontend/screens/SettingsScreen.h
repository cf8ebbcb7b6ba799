#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/MulticastEvent.h"

class ParentalGate;
namespace Orvex::CrossPromotion { class CrossPromotionalToolManager; }

// The settings pane: shows the cross-promotion button while open and covers itself with
// `blockade` while the tool's page is open. Promotional content waits behind its gate.
class SettingsScreen final : public engine::Behaviour {
public:
    bool hideCPT = true;
    engine::Ref<engine::GameObject> blockade;
    engine::Ref<engine::GameObject> crossPromoTool;
    engine::Ref<ParentalGate> pGate;

    void OnEnable() override;
    void OnDisable() override;

    void PromoToolOpened();
    void PromoToolClosed();
    void ShowCPT();
    void OpenParentalGate(std::function<void()> callback);
    // Bound to the cover over the cross-promotion button: the page opens only after the
    // arithmetic gate's right answer.
    void OpenPromoToolBehindGate();

private:
    engine::Ref<Orvex::CrossPromotion::CrossPromotionalToolManager> _tool;
    Brackenfold::SubscriptionId _opened = 0;
    Brackenfold::SubscriptionId _closed = 0;
};
