/*
 * Tracks the pointer and the interactable state of a control and shows them as a tint on its
 * target graphic. Pointer events, enabling and set_interactable all end in ApplyTint, which asks
 * currentSelectionState for the colour; Update calls it too, which catches changes that raise no
 * event, such as an edited CanvasGroup. GroupsAllow caches the groups found from the control
 * upwards until the hierarchy version changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

void Selectable::set_interactable(bool on) {
    interactable_ = on;
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && IsLive() && GroupsAllow(); }

bool Selectable::GroupsAllow() const {
    const std::uint64_t version = World::Current().hierarchyVersion();
    if (!groupsKnown_ || groupsVersion_ != version) {
        groups_.clear();
        for (const Transform* t = &transform(); t; t = t->parent()) {
            const size_t first = groups_.size();
            for (auto& c : t->gameObject().components())
                if (auto* g = ComponentCast<CanvasGroup>(c.get()); g && g->IsLive()) groups_.push_back({Ref<CanvasGroup>(g), false});
            // An object may hold several groups; the mark lets the reading below finish them all
            // before it stops.
            if (groups_.size() > first) groups_.back().lastOnItsObject = true;
        }
        groupsVersion_ = version;
        groupsKnown_ = true;
    }
    // The same reading as CanvasGroup::Of: the groups of an object that ignores its
    // parents' still count, those above it do not.
    bool allow = true, stop = false;
    for (const GroupLink& link : groups_) {
        const CanvasGroup* g = link.group.get();
        // A cached group is gone, so the answer comes from a fresh lookup instead.
        if (!g) return CanvasGroup::Of(gameObject()).interactable;
        allow = allow && g->interactable;
        stop = stop || g->ignoreParentGroups;
        if (stop && link.lastOnItsObject) break;
    }
    return allow;
}

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // A pressed control shows Normal while the pointer is outside, and Pressed again if it comes
    // back before release.
    if (pressed_ && inside_) return SelectionState::Pressed;
    if (inside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; the object's own is just the fallback.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    pressed_ = inside_ = false;
    if (Graphic* g = targetGraphic.get()) g->SetTint(colors.disabledColor);
    // Forgets the last tinted graphic, so the next ApplyTint sets the tint afresh.
    tinted_ = nullptr;
}

void Selectable::Update() { ApplyTint(); }

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    const float m = colors.colorMultiplier;
    // Capped at 1 per channel: 0.8 at a multiplier of 1.5 gives 1.2, so 1.
    const Color tint{std::min(1.f, c.r * m), std::min(1.f, c.g * m), std::min(1.f, c.b * m), std::min(1.f, c.a * m)};
    // Set again only when the state or the colours give another tint (or someone else set it).
    if (g == tinted_ && tint == lastTint_ && g->tint() == tint) return;
    g->SetTint(tint);
    tinted_ = g;
    lastTint_ = tint;
}

void Selectable::OnPointerDown(PointerEventData&) {
    pressed_ = true;
    ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
    inside_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
    inside_ = false;
    ApplyTint();
}

} // namespace engine::ui
