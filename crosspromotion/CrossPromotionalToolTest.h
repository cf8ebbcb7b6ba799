#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/MulticastEvent.h"

namespace engine::ui { class Button; }
namespace Orvex::CrossPromotion { class CrossPromotionalButton; }

// A test scene's harness for the tool: configures it, logs its events and opens the
// parents' gate directly from OpenParentsGateButton.
class CrossPromotionalToolTest final : public engine::Behaviour {
public:
    engine::Ref<Orvex::CrossPromotion::CrossPromotionalButton> Button;
    engine::Ref<engine::ui::Button> OpenParentsGateButton;

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowGateButton(bool show);

    Brackenfold::MulticastEvent<>::Scoped _opened, _closed, _completed, _failed;
    int _clickListener = 0;
};
