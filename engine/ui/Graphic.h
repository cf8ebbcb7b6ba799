#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace engine::render { class Sprite; }

namespace engine::ui {

class Canvas;
class RectTransform;

// What a graphic draws into, built by the event system for each canvas batch. Rectangles
// are in root-canvas units (y up); the context turns them into screen pixels, applies the
// batch's clip and multiplies the canvas groups' alpha.
struct GraphicContext {
    render::DrawList& list;
    float scaleFactor = 1;
    float alpha = 1;
    std::optional<Rect> clip;   // canvas units

    // Canvas rectangle to screen pixels (top-left origin, y down).
    Rect ToScreen(Rect canvas) const;
    void AddFill(Rect canvas, Color color);
    // The part `source` (image pixels) of the sprite's image into the canvas rectangle.
    void AddSpritePart(const render::Sprite& sprite, Rect source, Rect canvas, Color color);
    // The whole sprite, 9-sliced when `sliced` and it has borders (borders keep one canvas
    // unit per sprite pixel at 100 pixels per unit).
    void AddSprite(const render::Sprite& sprite, Rect canvas, Color color, bool sliced);
    // Text at its measured size (the canvas rectangle); cut at the clip. Opacity applies to
    // tagged runs as well.
    void AddText(const render::TextSpec& spec, Rect canvas, float opacity = 1);
};

// Base of everything drawn on a canvas. Drawn in hierarchy order (children over parents)
// and hit by pointers while raycastTarget is on, top-most first.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // The element's RectTransform (added on first use when missing).
    RectTransform& rectTransform() const;
    // The canvas it draws on, or null.
    Canvas* canvas() const;
    // Colour set by selectables (pressed, disabled tints), multiplied into `color`.
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    Color DrawColor(float alpha) const;

    // Adds this graphic's items; called in draw order while live.
    virtual void Populate(GraphicContext&) {}
    // Whether a pointer at this canvas point hits the graphic (default: inside its rect).
    virtual bool HitTest(Vector2 canvasPoint) const;

private:
    Color tint_ = Color::white();
};

} // namespace engine::ui
