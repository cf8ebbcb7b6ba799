#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float ScaleOf(const Text& t) {
    const Canvas* c = t.canvas();
    return c ? c->scaleFactor() : 1.f;
}

int PixelSize(const Text& t, float scale) { return std::max(1, int(std::lround(float(t.fontSize) * scale))); }

} // namespace

const render::TextMetrics& Text::Measure(int pixelSize) const {
    if (pixelSize != measuredSize_ || text != measuredText_ || richText != measuredRich_) {
        measured_ = render::FontLibrary::Get().Measure(text, pixelSize, richText);
        measuredText_ = text;
        measuredSize_ = pixelSize;
        measuredRich_ = richText;
    }
    return measured_;
}

float Text::preferredWidth() const {
    float s = ScaleOf(*this);
    return Measure(PixelSize(*this, s)).width / s;
}

float Text::preferredHeight() const {
    float s = ScaleOf(*this);
    return Measure(PixelSize(*this, s)).height / s;
}

void Text::Populate(GraphicContext& ctx) {
    if (text.empty()) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    const int px = PixelSize(*this, ctx.scaleFactor);
    const render::TextMetrics& m = Measure(px);
    const float w = m.width / ctx.scaleFactor, h = m.height / ctx.scaleFactor;
    Rect r = rectTransform().CanvasPlacement().rect;
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;   // row 0 is the top
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
    render::TextSpec spec;
    spec.text = text;
    spec.pixelSize = px;
    spec.color = {c.r, c.g, c.b, 1};
    spec.richText = richText;
    spec.align = col == 0 ? render::TextSpec::Align::Left
                 : col == 1 ? render::TextSpec::Align::Center : render::TextSpec::Align::Right;
    ctx.AddText(spec, {x, y, w, h}, c.a);
}

} // namespace engine::ui
