#include "frontend/widgets/OverlayManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"

void OverlayManager::AddOpenOverlay(engine::GameObject* overlay) { OverlaysOpen.emplace_back(overlay); }

void OverlayManager::RemoveOpenOverlay(engine::GameObject* overlay) {
    // A handle reads null once its object is gone, so compare the addresses it was made with.
    auto it = std::find_if(OverlaysOpen.begin(), OverlaysOpen.end(),
                           [overlay](const engine::Ref<engine::GameObject>& r) { return r.get() == overlay; });
    if (it != OverlaysOpen.end()) OverlaysOpen.erase(it);
}

bool OverlayManager::IsOverlayOpen() {
    std::erase_if(OverlaysOpen, [](const engine::Ref<engine::GameObject>& r) { return !r; });
    return !OverlaysOpen.empty();
}

void OverlayRegister::OnEnable() { OverlayManager::AddOpenOverlay(&gameObject()); }

void OverlayRegister::OnDisable() { OverlayManager::RemoveOpenOverlay(&gameObject()); }
