#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// The placement of an interface element inside its parent's rectangle, in canvas units
// (reference pixels, y up). Anchors are fractions of the parent rectangle; the pivot is a
// fraction of the element's own rectangle. The object's Transform localPosition follows
// the pivot (relative to the parent's pivot), so code that moves the Transform moves the
// element too; its local x/y scale scales the element about its pivot. Rotation is ignored.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};   // size minus the anchors' span of the parent

    // The pivot's offset from the anchors' reference point.
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(Vector2 p);
    // The element's rectangle around its pivot, in its own units.
    Rect rect() const;
    // Sets sizeDelta so the element gets this size along one axis (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Where the element sits on its canvas: the rectangle in root-canvas units from the
    // canvas' bottom-left corner, and the scale from its own units to canvas units.
    struct Placement {
        Rect rect;
        Vector2 pivotPosition;
        Vector2 scale{1, 1};
    };
    Placement CanvasPlacement() const;
    // The parent's rectangle this element is laid out in (its own rectangle for a root canvas).
    Rect ParentRect() const;
    // Writes the Transform's localPosition from anchoredPosition (after a parent resize).
    void Sync();

    // The RectTransform of the object, added when it has none.
    static RectTransform& Of(GameObject& go);

private:
    const RectTransform* ParentRectTransform() const;
    Vector2 AnchorReference() const;
    void Absorb() const;

    mutable Vector2 anchored_;
    mutable Vector3 lastLocal_;
};

} // namespace engine::ui
