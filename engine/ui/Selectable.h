#pragma once
#include <cstdint>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Tints of a selectable's target graphic by state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// Base of the controls: interactable switch (also off under a non-interactable canvas
// group), pressed state from the pointer, and the tint of targetGraphic for each state.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    // Interactable itself and under its canvas groups, and live.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

protected:
    void ApplyTint();
    bool pressed_ = false;
    // What the target was last tinted with, so a frame re-tints only on a change.
    Graphic* tinted_ = nullptr;
    Color lastTint_;
    bool inside_ = false;

private:
    // Whether the live groups from this object up let it be used. Which groups those are
    // changes only with the hierarchy, so they are found again only then.
    bool GroupsAllow() const;
    struct GroupLink {
        Ref<CanvasGroup> group;
        bool lastOnItsObject;
    };
    bool interactable_ = true;
    mutable std::vector<GroupLink> groups_;
    mutable std::uint64_t groupsVersion_ = 0;
    mutable bool groupsKnown_ = false;
};

} // namespace engine::ui
