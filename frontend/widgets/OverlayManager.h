#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The panels open over a screen, for the world-space buttons that must ignore touches meant
// for an overlay. Lasts for the whole run; entries come and go with their panels.
class OverlayManager final {
public:
    static inline std::vector<engine::Ref<engine::GameObject>> OverlaysOpen;

    // Appends, duplicates included.
    static void AddOpenOverlay(engine::GameObject* overlay);
    // Removes one occurrence when listed.
    static void RemoveOpenOverlay(engine::GameObject* overlay);
    // True while one is listed; entries whose object is gone are dropped first, so a panel
    // that vanished without its disable step cannot block touches for the rest of the run.
    static bool IsOverlayOpen();
};

// Marks its object as an open overlay while the component is enabled.
class OverlayRegister final : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};
