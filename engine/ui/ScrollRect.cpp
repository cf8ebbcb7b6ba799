/*
 * Scrolls a content rectangle within a view. A drag places the content from the cursor and content
 * positions stored at its start; LateUpdate moves it after release by glide or spring, and
 * measures the velocity while the drag lasts. Bounds are compared in canvas units, while
 * positions, offsets and velocity are in content units; ContentScale converts between them. Offset
 * supplies the correction that brings the content back inside, both for dragging and for
 * LateUpdate, and NotifyIfMoved reports changes after a frame's update or a normalized set.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize: 100 past the edge of a 400 view gives about
    // 48.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(over);
}

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

} // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return &RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewBounds() const { return View()->CanvasPlacement().rect; }
Rect ScrollRect::ContentBounds() const { return content ? content->CanvasPlacement().rect : Rect{}; }

float ScrollRect::ContentScale(int axis) const {
    // Canvas units per content unit: the scale of the content's parent.
    if (!content) return 1;
    auto p = content->CanvasPlacement();
    Vector3 own = content->transform().localScale();
    // Dividing out the content's own scale leaves its parent's: 3 / 1.5 = 2. A zero scale gives 1,
    // so callers can divide by the result.
    float s = axis == 0 ? (own.x != 0 ? p.scale.x / own.x : 1) : (own.y != 0 ? p.scale.y / own.y : 1);
    return s != 0 ? std::fabs(s) : 1;
}

Vector2 ScrollRect::CursorLocal(const PointerEventData& data) const {
    const Canvas* c = gameObject().GetComponentInParent<Canvas>();
    float f = c ? c->scaleFactor() : 1.f;
    return {data.position.x / f / ContentScale(0), data.position.y / f / ContentScale(1)};
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 offset;
    if (!content) return offset;
    Rect view = ViewBounds(), c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical) || movementType == MovementType::Unrestricted) continue;
        float s = ContentScale(axis);
        float lo = (axis == 0 ? c.x : c.y) + Get(delta, axis) * s;
        float hi = lo + (axis == 0 ? c.width : c.height);
        float vlo = axis == 0 ? view.x : view.y, vhi = axis == 0 ? view.xMax() : view.yMax();
        float size = hi - lo, vsize = vhi - vlo;
        // Content smaller than the view rests at its top (y) or left (x) edge.
        if (size < vsize) {
            float target = axis == 0 ? vlo : vhi - size;
            Set(offset, axis, (target - lo) / s);
        } else if (lo > vlo) {
            Set(offset, axis, (vlo - lo) / s);
        } else if (hi < vhi) {
            Set(offset, axis, (vhi - hi) / s);
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    if (!content) return;
    Vector2 cur = content->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) content->set_anchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() const {
    Vector2 out;
    if (!content) return out;
    Rect view = ViewBounds(), c = ContentBounds();
    float hiddenX = c.width - view.width, hiddenY = c.height - view.height;
    // View from 0, 400 wide, content from -150, 1000 wide: 150 / 600 = 0.25. With nothing hidden
    // the division is avoided and the answer is 0 or 1.
    out.x = hiddenX > 0.001f ? (view.x - c.x) / hiddenX : (view.x > c.x ? 1.f : 0.f);
    out.y = hiddenY > 0.001f ? (view.y - c.y) / hiddenY : (view.y > c.y ? 1.f : 0.f);
    return out;
}

void ScrollRect::set_normalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    if (!content) return;
    Rect view = ViewBounds(), c = ContentBounds();
    float hidden = axis == 0 ? c.width - view.width : c.height - view.height;
    // The reverse of normalizedPosition: 0.25 of 600 hidden puts the low edge at -150. The
    // horizontal and vertical switches don't stop this move.
    float wantLo = (axis == 0 ? view.x : view.y) - value * hidden;
    float delta = (wantLo - (axis == 0 ? c.x : c.y)) / ContentScale(axis);
    Vector2 p = content->anchoredPosition();
    Set(p, axis, Get(p, axis) + delta);
    content->set_anchoredPosition(p);
    NotifyIfMoved();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content) return;
    cursorStart_ = CursorLocal(data);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !content) return;
    Vector2 position = contentStart_ + (CursorLocal(data) - cursorStart_);
    Vector2 offset = Offset(position - content->anchoredPosition());
    // This puts the content at the edge; Elastic then lets it out again by the damped overshoot,
    // so an offset of -100 leaves it about 48 past the edge of a 400 view.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = ViewBounds();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width / ContentScale(0));
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height / ContentScale(1));
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = float(Time::unscaledDeltaTime());
    Vector2 offset = Offset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = Get(velocity, axis);
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float p = Get(position, axis);
                // SmoothDamp also updates v, so the spring carries on from the glide's speed.
                Set(position, axis, Mathf::SmoothDamp(p, p + Get(offset, axis), v, elasticity, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second, however many frames that takes.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Set(position, axis, Get(position, axis) + v * dt);
            } else {
                v = 0;
            }
            Set(velocity, axis, v);
        }
        if (movementType == MovementType::Clamped) position += Offset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 now = (content->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the measured speed, a fifth of the way at dt 0.02, which evens out jerky
        // frames; the glide after release starts from this value.
        velocity = Vector2::Lerp(velocity, now, dt * 10);
    }
    prevPosition_ = content->anchoredPosition();
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    if (!content) return;
    Vector2 p = content->anchoredPosition();
    if (notifiedOnce_ && p == lastNotified_) return;
    bool first = !notifiedOnce_;
    notifiedOnce_ = true;
    // Stored before the event, so a listener that sets the same position again causes no second
    // call. The first call only records where the content starts.
    lastNotified_ = p;
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

} // namespace engine::ui
