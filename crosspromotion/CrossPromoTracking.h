#pragma once
#include "engine/core/Component.h"
#include "framework/MulticastEvent.h"

// The game's analytics hooks for the cross-promotion tool. Placed in a scene, it listens to
// the tool's PromoToolOpened and PromoToolClosed while it is enabled.
class CrossPromoTracking final : public engine::Behaviour {
public:
    void HandlePromoOpen();
    void HandlePromoClose();

    void OnEnable() override;
    void OnDisable() override;

private:
    Brackenfold::MulticastEvent<>::Scoped onOpen_, onClose_;
};
