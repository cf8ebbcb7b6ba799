/*
 * Turns anchors, pivot and size into rectangles, and keeps the anchored position and the
 * Transform's localPosition in step. Sizes come down recursively from the root canvas, or from the
 * reference screen when no parent has a RectTransform. Either side may move the element: Absorb
 * picks up a changed localPosition before anchored_ is read or replaced, and Sync writes the other
 * way. CanvasPlacement chains position and scale from the parent's placement.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

bool IsRootCanvasObject(const GameObject& go) {
    auto* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

} // namespace

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    return *go.AddComponent<RectTransform>();
}

const RectTransform* RectTransform::ParentRectTransform() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rt = t->gameObject().GetComponent<RectTransform>()) return rt;
    return nullptr;
}

Rect RectTransform::rect() const {
    Vector2 size;
    if (IsRootCanvasObject(gameObject())) {
        size = gameObject().GetComponent<Canvas>()->CanvasSize();
    } else {
        Rect p = ParentRect();
        // With a parent 800 wide, anchors 0.25 to 0.75 and sizeDelta 20, the width is 400 + 20 =
        // 420.
        size = {p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x, p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    if (IsRootCanvasObject(gameObject())) return rect();
    const RectTransform* parent = ParentRectTransform();
    if (!parent) {
        // Outside any canvas: lay out in the reference screen.
        return {0, 0, float(render::RenderSystem::kScreenWidth), float(render::RenderSystem::kScreenHeight)};
    }
    return parent->rect();
}

Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    // The parent's rectangle starts at minus its pivot offset, so the result is relative to the
    // parent's pivot.
    Vector2 lo{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    Vector2 hi{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectTransform::Absorb() const {
    Vector3 local = transform().localPosition();
    // An unchanged localPosition leaves anchored_ alone, so after a parent resize Sync can place
    // the element from it afresh.
    if (local == lastLocal_) return;
    Vector2 ref = AnchorReference();
    anchored_ = {local.x - ref.x, local.y - ref.y};
    lastLocal_ = local;
}

Vector2 RectTransform::anchoredPosition() const {
    Absorb();
    return anchored_;
}

void RectTransform::set_anchoredPosition(Vector2 p) {
    // Takes in a pending Transform move first; otherwise Sync would find it and overwrite the new
    // value.
    Absorb();
    anchored_ = p;
    Sync();
}

void RectTransform::Sync() {
    Absorb();
    if (IsRootCanvasObject(gameObject())) return;
    Vector2 ref = AnchorReference();
    Vector3 local{ref.x + anchored_.x, ref.y + anchored_.y, transform().localPosition().z};
    // Remembered so the next Absorb doesn't mistake this write for an outside move.
    lastLocal_ = local;
    transform().SetLocalPosition(local);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect p = ParentRect();
    // The reverse of rect(): size 300 in a parent 800 wide with anchors 0 to 0.5 gives -100.
    if (axis == 0) sizeDelta.x = size - p.width * (anchorMax.x - anchorMin.x);
    else sizeDelta.y = size - p.height * (anchorMax.y - anchorMin.y);
}

RectTransform::Placement RectTransform::CanvasPlacement() const {
    Placement out;
    Rect local = rect();
    Vector3 s = transform().localScale();
    if (IsRootCanvasObject(gameObject())) {
        // Puts the canvas' bottom-left corner at (0, 0); its own Transform scale is left out.
        out.pivotPosition = {-local.x, -local.y};
        out.scale = {1, 1};
    } else if (const RectTransform* parent = ParentRectTransform()) {
        Placement p = parent->CanvasPlacement();
        Vector2 at = anchoredPosition() + AnchorReference();
        out.pivotPosition = {p.pivotPosition.x + p.scale.x * at.x, p.pivotPosition.y + p.scale.y * at.y};
        out.scale = {p.scale.x * s.x, p.scale.y * s.y};
    } else {
        out.pivotPosition = anchoredPosition() + AnchorReference();
        out.scale = {s.x, s.y};
    }
    out.rect = {out.pivotPosition.x + out.scale.x * local.x, out.pivotPosition.y + out.scale.y * local.y,
                out.scale.x * local.width, out.scale.y * local.height};
    // A negative scale mirrors; keep the rectangle's size positive.
    if (out.rect.width < 0) { out.rect.x += out.rect.width; out.rect.width = -out.rect.width; }
    if (out.rect.height < 0) { out.rect.y += out.rect.height; out.rect.height = -out.rect.height; }
    return out;
}

} // namespace engine::ui
