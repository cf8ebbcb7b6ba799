/*
 * Keeps a slider's value inside its range and shows it through the anchors of the fill and the
 * handle. A press or drag becomes a fraction from 0 to 1 in FromPointer, which passes through
 * set_normalizedValue into Set, the one place that clamps, rounds, stores, redraws and notifies.
 * UpdateVisuals works from the stored value, so Set stores before it redraws.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine::ui {

float Slider::normalizedValue() const {
    // A range of no length has no fraction to compute, so it counts as 0.
    if (maxValue == minValue) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::set_normalizedValue(float v) { set_value(Mathf::Lerp(minValue, maxValue, v)); }

void Slider::Set(float v, bool notify) {
    // The limits may be given in descending order, so they are sorted first: with minValue 10 and
    // maxValue 0, a value of 12 becomes 10.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Raised last, so a listener that reads value() sees the new value; setting the same value
    // again redraws but raises nothing.
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // A reversed fill grows from the far end: a fraction of 0.25 spans the anchors 0.75 to 1.
        if (reversed) setAxis(lo, 1 - n);
        else setAxis(hi, n);
        fill->anchorMin = lo;
        fill->anchorMax = hi;
        fill->Sync();
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors get the same position along the axis, so the handle follows a point and
        // stretches only across it.
        setAxis(lo, reversed ? 1 - n : n);
        setAxis(hi, reversed ? 1 - n : n);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
        handle->Sync();
    }
}

void Slider::FromPointer(const PointerEventData& data) {
    // The fill's anchors are fractions of its parent, so the pointer is measured against that
    // parent; the slider's own rectangle stands in when there is none.
    RectTransform* area = fillRect ? fillRect->transform().parent() ? fillRect->transform().parent()->gameObject().GetComponent<RectTransform>() : nullptr
                                   : nullptr;
    if (!area) area = &RectTransform::Of(gameObject());
    const Canvas* c = gameObject().GetComponentInParent<Canvas>();
    Vector2 p = data.position / (c ? c->scaleFactor() : 1.f);
    Rect r = area->CanvasPlacement().rect;
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // With r.x 100 and width 200, a pointer at 150 gives 0.25, which a RightToLeft slider turns
    // into 0.75. An area without size gives 0 instead of dividing by zero.
    float n = vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    n = Mathf::Clamp01(n);
    set_normalizedValue(reversed ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) FromPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FromPointer(data);
}

} // namespace engine::ui
