#pragma once
#include "engine/core/Component.h"

// The game's analytics hooks for the cross-promotion tool; a scene binds them to the tool's
// PromoToolOpened and PromoToolClosed.
class CrossPromoTracking final : public engine::Behaviour {
public:
    void HandlePromoOpen();
    void HandlePromoClose();
};
