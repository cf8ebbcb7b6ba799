/*
 * Turns drawing requests in canvas units into draw-list items in screen pixels, and gives graphics
 * their default colour and hit test. Fills and sprites are cut to the clip by arithmetic, while
 * text crossing the clip edge relies on clip items in the list. Whole and sliced sprites both end
 * in AddSpritePart, so cropping and the skipping of empty pieces happen in one place. Clipping
 * comes before ToScreen because the clip is in canvas units too.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Rectangles that only share an edge count as not overlapping, so a returned rectangle has a
// positive width and height.
std::optional<Rect> Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// The 0.01 slack absorbs rounding, so text flush with the clip edge is drawn without clip items.
bool Inside(Rect inner, Rect outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f && inner.xMax() <= outer.xMax() + 0.01f &&
           inner.yMax() <= outer.yMax() + 0.01f;
}

} // namespace

Rect GraphicContext::ToScreen(Rect c) const {
    // The canvas rectangle's top edge becomes its screen y: at scale 2 on a screen 1000 high, y 10
    // and height 20 give y 1000 - 60 = 940 and height 40.
    const float h = float(render::RenderSystem::kScreenHeight);
    return {c.x * scaleFactor, h - c.yMax() * scaleFactor, c.width * scaleFactor, c.height * scaleFactor};
}

void GraphicContext::AddFill(Rect canvas, Color color) {
    if (clip) {
        auto r = Intersect(canvas, *clip);
        if (!r) return;
        canvas = *r;
    }
    list.AddFill({}, ToScreen(canvas), color);
}

void GraphicContext::AddSpritePart(const render::Sprite& sprite, Rect source, Rect canvas, Color color) {
    if (canvas.width <= 0 || canvas.height <= 0 || source.width <= 0 || source.height <= 0) return;
    if (clip) {
        auto r = Intersect(canvas, *clip);
        if (!r) return;
        // Crop the source by the same fractions; image pixels run top-down, canvas y up.
        float fx0 = (r->x - canvas.x) / canvas.width, fx1 = (r->xMax() - canvas.x) / canvas.width;
        // Counted from the top: a clip removing the upper 10 of 40 units gives fy0 = 0.25, so the
        // source starts a quarter further down. The fractions need the uncut rectangle, so canvas
        // is replaced last.
        float fy0 = (canvas.yMax() - r->yMax()) / canvas.height, fy1 = (canvas.yMax() - r->y) / canvas.height;
        source = {source.x + source.width * fx0, source.y + source.height * fy0, source.width * (fx1 - fx0),
                  source.height * (fy1 - fy0)};
        canvas = *r;
    }
    render::Sprite part;
    part.image = sprite.image;
    part.rect = source;
    part.pixelsPerUnit = sprite.pixelsPerUnit;
    list.AddSprite({}, part, ToScreen(canvas), color);
}

void GraphicContext::AddSprite(const render::Sprite& sprite, Rect canvas, Color color, bool sliced) {
    if (!sliced || !sprite.hasBorder()) {
        AddSpritePart(sprite, sprite.rect, canvas, color);
        return;
    }
    // Border widths in canvas units (left, bottom, right, top), shrunk to fit small rects.
    const float unit = 100.f / (sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.f);
    float l = float(sprite.border[0]) * unit, b = float(sprite.border[1]) * unit;
    float r = float(sprite.border[2]) * unit, t = float(sprite.border[3]) * unit;
    // Opposite borders shrink by one factor: 30 + 30 in a width of 40 become 20 each, which leaves
    // no room for the middle column.
    if (l + r > canvas.width && l + r > 0) { float k = canvas.width / (l + r); l *= k; r *= k; }
    if (b + t > canvas.height && b + t > 0) { float k = canvas.height / (b + t); b *= k; t *= k; }
    const Rect& s = sprite.rect;
    const float sl = float(sprite.border[0]), sb = float(sprite.border[1]);
    const float sr = float(sprite.border[2]), st = float(sprite.border[3]);
    // Columns and rows: canvas x/y (y up) and image x/y (y down).
    const float cx[4] = {canvas.x, canvas.x + l, canvas.xMax() - r, canvas.xMax()};
    const float cy[4] = {canvas.y, canvas.y + b, canvas.yMax() - t, canvas.yMax()};
    const float ix[4] = {s.x, s.x + sl, s.xMax() - sr, s.xMax()};
    // Runs from the image's bottom row to its top to match cy, so each source takes its y from
    // iy[row + 1].
    const float iy[4] = {s.yMax(), s.yMax() - sb, s.y + st, s.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect dst{cx[col], cy[row], cx[col + 1] - cx[col], cy[row + 1] - cy[row]};
            Rect src{ix[col], iy[row + 1], ix[col + 1] - ix[col], iy[row] - iy[row + 1]};
            AddSpritePart(sprite, src, dst, color);
        }
}

void GraphicContext::AddText(const render::TextSpec& spec, Rect canvas, float opacity) {
    const Color tint{1, 1, 1, opacity};
    if (spec.text.empty()) return;
    if (!clip || Inside(canvas, *clip)) {
        list.AddText({}, spec, ToScreen(canvas), tint);
        return;
    }
    if (!Intersect(canvas, *clip)) return;
    // Partly clipped: the device cuts the text at the clip.
    Rect screen = ToScreen(*clip);
    // A clip holds for the items after it, so it is lifted again once the text is added.
    list.AddClip({}, &screen);
    list.AddText({}, spec, ToScreen(canvas), tint);
    list.AddClip({}, nullptr);
}

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor(float alpha) const {
    Color c{color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
    return c;
}

bool Graphic::HitTest(Vector2 canvasPoint) const { return rectTransform().CanvasPlacement().rect.Contains(canvasPoint); }

} // namespace engine::ui
