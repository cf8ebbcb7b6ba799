/*
 * Wires a test scene to the tool manager: it sets the manager up, logs its four events and hides
 * the gate button from the opening of the page until it closes. The button shows the gate
 * directly, with no link behind it.
 */
#include "crosspromotion/CrossPromotionalToolTest.h"

#include "crosspromotion/CrossPromotionalButton.h"
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

using Orvex::CrossPromotion::CrossPromotionalToolManager;
using Orvex::CrossPromotion::PromotionalToolPlatform;
using Event = Brackenfold::MulticastEvent<>;

void CrossPromotionalToolTest::Awake() {
    CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance();
    // Without a manager nothing is subscribed, and the zero listener id makes OnDestroy skip the
    // removal.
    if (!tool) return;
    tool->Setup(PromotionalToolPlatform::iOS, "more apps", "What year were you born");
    _opened = Event::Scoped(tool->PromoToolOpened, [this] {
        engine::Log::Info("PromoToolOpened");
        ShowGateButton(false);
    });
    _closed = Event::Scoped(tool->PromoToolClosed, [this] {
        engine::Log::Info("PromoToolClosed");
        ShowGateButton(true);
    });
    _completed = Event::Scoped(tool->ParentsGateCompleted, [] { engine::Log::Info("Completed successfully!"); });
    _failed = Event::Scoped(tool->ParentsGateFailed, [] { engine::Log::Info("Failed :("); });
    if (OpenParentsGateButton)
        _clickListener = OpenParentsGateButton->onClick.AddListener([] {
            // The manager is looked up on each click, not captured, because it may be gone by
            // then.
            if (auto* t = CrossPromotionalToolManager::Instance()) t->ShowParentsGate();
        });
}

void CrossPromotionalToolTest::OnDestroy() {
    if (OpenParentsGateButton && _clickListener) OpenParentsGateButton->onClick.RemoveListener(_clickListener);
    _clickListener = 0;
}

void CrossPromotionalToolTest::ShowGateButton(bool show) {
    if (OpenParentsGateButton) OpenParentsGateButton->gameObject().SetActive(show);
}
