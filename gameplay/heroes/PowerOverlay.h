#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

// The look and the clock of one of the hero's shield, magnet and multiplier overlays. The
// overlay is on while its object is active; it ends itself after `activeDuration` seconds of
// game time and pulses in its last second.
class PowerOverlay : public engine::Behaviour {
public:
    using DeactivatedHandler = std::function<void()>;

    float activeDuration = 2.5f;
    float _activeStart = 0;
    engine::Ref<engine::Component> _animator;  // refreshed at each activation

    void ActivateOverlay();
    // Deactivates the object and always raises OnDeactivated.
    void DeactivateOverlay();

    // Subscribers to the end of the overlay; the id removes the subscription.
    int AddDeactivated(DeactivatedHandler handler);
    void RemoveDeactivated(int id);

    void Update() override;

    static void Register();

private:
    std::vector<std::pair<int, DeactivatedHandler>> _onDeactivated;
    int _nextId = 1;
};
