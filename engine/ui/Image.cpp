/*
 * Draws a sprite, or a plain colour when there is none, into the element's rectangle. Populate
 * first fits the rectangle to the sprite's aspect, then either draws it whole or cuts rectangle
 * and source to the fill amount.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

Vector2 Image::NativeSize() const {
    if (!sprite) return {};
    // One unit per pixel at 100 pixels per unit; at 200, a 64 pixel sprite measures 32 units.
    float unit = 100.f / (sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f);
    return {sprite->rect.width * unit, sprite->rect.height * unit};
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = rectTransform();
    Vector2 n = NativeSize();
    rt.SetSizeWithCurrentAnchors(0, n.x);
    rt.SetSizeWithCurrentAnchors(1, n.y);
}

void Image::Populate(GraphicContext& ctx) {
    Rect r = rectTransform().CanvasPlacement().rect;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    if (preserveAspect && sprite && sprite->rect.width > 0 && sprite->rect.height > 0) {
        float aspect = sprite->rect.width / sprite->rect.height;
        // A square sprite in a 200 by 100 rectangle is limited by height: it becomes 100 wide and
        // moves 50 right to stay centred.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    if (type != ImageType::Filled) {
        if (sprite) ctx.AddSprite(*sprite, r, c, type == ImageType::Sliced);
        else ctx.AddFill(r, c);
        return;
    }
    const float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    Rect src = sprite ? sprite->rect : Rect{};
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * f, sw = src.width * f;
        // Origin 1 keeps the right end: a quarter of a 200 wide rectangle is 50 wide and starts
        // 150 further right, with the source cut alike so the picture isn't squeezed.
        if (fillOrigin == 1) { r.x += r.width - w; src.x += src.width - sw; }
        r.width = w;
        src.width = sw;
    } else {
        float h = r.height * f, sh = src.height * f;
        // Image rows run top-down: the bottom of the picture is the end of its rows.
        if (fillOrigin == 1) r.y += r.height - h;
        else src.y += src.height - sh;
        r.height = h;
        src.height = sh;
    }
    if (sprite) ctx.AddSpritePart(*sprite, src, r, c);
    else ctx.AddFill(r, c);
}

} // namespace engine::ui
