/*
 * Turns pointer presses and releases on a cover into messages for its parents. A press on the
 * start button swaps the sprite and pops the scale. A release counts only if a raycast still lands
 * on the button, and then sends the message that a Cover handles. An open overlay blocks both.
 */
#include "frontend/levelselect/CoverButtons.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/EventSystem.h"
#include "frontend/widgets/OverlayManager.h"

namespace Assets::scripts::ui {

using engine::tween::Ease;

namespace {
bool PaneOpen(const engine::Ref<engine::GameObject>& pane) {
    auto* go = pane.get();
    return go && go->activeInHierarchy();
}
}

void LevelSelectButton::Start() {
    if (auto* renderer = GetComponent<engine::render::SpriteRenderer>()) {
        targetSprite = renderer;
        // Kept as the look to return to after a press; OnPointerExit and OnPointerUp put it back.
        origSprite = renderer->sprite;
    }
}

void LevelSelectButton::OnPointerDown(engine::ui::PointerEventData&) {
    auto* renderer = targetSprite.get();
    if (OverlayManager::IsOverlayOpen() || PaneOpen(SettingsPane) || tweening || !renderer) return;
    renderer->sprite = buttonActive;
    tweening = true;
    // The callback asks this reference for the button again, since the button may be gone when the
    // sequence ends.
    engine::Ref<LevelSelectButton> self(this);
    auto seq = engine::tween::Tweens::Sequence();
    seq->Append(engine::tween::DOScale(transform(), 1.36f, 0.1f)->SetEase(Ease::InBounce));
    seq->Append(engine::tween::DOScale(transform(), 1.26f, 0.2f)->SetEase(Ease::OutBounce));
    seq->OnKill([self] {
        if (auto* b = self.get()) b->tweening = false;
    });
}

void LevelSelectButton::OnPointerExit(engine::ui::PointerEventData&) {
    if (auto* renderer = targetSprite.get()) renderer->sprite = origSprite;
}

void LevelSelectButton::OnPointerUp(engine::ui::PointerEventData& data) {
    if (!ReleasedOver(*this, data) || OverlayManager::IsOverlayOpen()) return;
    if (auto* renderer = targetSprite.get()) renderer->sprite = origSprite;
    SendMessageUpwards("CoverLoadLevel");
}

void LevelLockedButton::OnPointerUp(engine::ui::PointerEventData& data) {
    if (!ReleasedOver(*this, data) || OverlayManager::IsOverlayOpen()) return;
    SendMessageUpwards("CoverHandleSelectLockedLevel");
}

} // namespace Assets::scripts::ui

bool ReleasedOver(const engine::Component& self, const engine::ui::PointerEventData& data) {
    const engine::GameObject* hit = engine::ui::EventSystem::current().Raycast(data.position);
    // Walks from the object hit up to the root, so a hit on a child counts too; no hit gives false
    // at once.
    for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &self.gameObject()) return true;
    return false;
}
