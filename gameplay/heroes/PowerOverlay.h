#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "framework/MulticastEvent.h"

// The look and the clock of one of the hero's shield, magnet and multiplier overlays. The
// overlay is on while its object is active; it ends itself after `activeDuration` seconds of
// game time and pulses in its last second.
class PowerOverlay : public engine::Behaviour {
public:
    using DeactivatedHandler = Brackenfold::MulticastEvent<>;

    float activeDuration = 2.5f;
    float _activeStart = 0;
    engine::Ref<engine::Component> _animator;  // refreshed at each activation

    void ActivateOverlay();
    // Deactivates the object and always raises OnDeactivated.
    void DeactivateOverlay();

    // Raised by every DeactivateOverlay.
    DeactivatedHandler OnDeactivated;
    // Subscribes to OnDeactivated; the id removes the subscription.
    Brackenfold::SubscriptionId AddDeactivated(std::function<void()> handler) { return OnDeactivated.Add(std::move(handler)); }
    void RemoveDeactivated(Brackenfold::SubscriptionId id) { OnDeactivated.Remove(id); }

    void Update() override;

    static void Register();
};
