#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

// Moves `content` inside `viewport` (its own rectangle when unset) by dragging; after a
// release the content glides on (inertia, velocity falling by decelerationRate per second)
// and, when Elastic, springs back inside in about `elasticity` seconds. Runs on real time.
// onValueChanged gets normalizedPosition whenever the content moved.
class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent<Vector2> onValueChanged;
    Vector2 velocity;   // content units per second

    // 0..1 per axis: 0 shows the content's left / bottom edge, 1 its right / top edge.
    Vector2 normalizedPosition() const;
    void set_normalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void set_horizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void set_verticalNormalizedPosition(float v) { SetNormalized(1, v); }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }

    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override;
    void OnDrag(PointerEventData&) override;
    void OnEndDrag(PointerEventData&) override;

private:
    RectTransform* View() const;
    Rect ViewBounds() const;      // canvas units
    Rect ContentBounds() const;   // canvas units
    float ContentScale(int axis) const;
    Vector2 CursorLocal(const PointerEventData& data) const;
    // How far the content (moved by `delta`, content units) must go back inside the view.
    Vector2 Offset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);
    void SetNormalized(int axis, float value);
    void NotifyIfMoved();

    bool dragging_ = false;
    Vector2 cursorStart_, contentStart_, prevPosition_, lastNotified_;
    bool notifiedOnce_ = false;
};

} // namespace engine::ui
