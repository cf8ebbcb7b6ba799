/*
 * Fits a string into its rectangle and hands the result to the graphic context. Populate,
 * drawnRect and drawnFontSize share Arrange, which measures at the full font size, searches for a
 * smaller one if that does not fit, then places the block by its alignment. Measuring is done in
 * pixels and rectangles are in canvas units, so sizes are multiplied by the scale on the way in
 * and divided by it on the way out. Measure and WidestWord keep caches that these const methods
 * change.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float ScaleOf(const Text& t) {
    const Canvas* c = t.canvas();
    return c ? c->scaleFactor() : 1.f;
}

// Never below one pixel, however small the scale; size 14 at scale 1.5 gives 21.
int PixelSize(int size, float scale) { return std::max(1, int(std::lround(float(size) * scale))); }

// The next code point of UTF-8 text (a bad byte stands for itself).
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    // The first byte tells how many follow: E4 B8 AD has two more and yields 0x4E2D. A stray byte
    // from 0x80 to 0xBF has none and is returned as it is.
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07u : extra == 2 ? b & 0x0Fu : extra == 1 ? b & 0x1Fu : b;
    // The size check ends a sequence cut off by the end of the string, which then yields the bits
    // read so far.
    for (int k = 0; k < extra && i < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    return c;
}

} // namespace

const render::TextMetrics& Text::Measure(const render::TextSpec& spec) const {
    // One result is kept. Alignment and colour are not compared because they are set only after
    // measuring. The returned reference is to that one result, so the next differing spec
    // overwrites it; Arrange therefore takes a copy.
    const bool same = measuredAny_ && spec.pixelSize == measuredSpec_.pixelSize && spec.richText == measuredSpec_.richText &&
                      spec.wrapWidth == measuredSpec_.wrapWidth && spec.lineSpacing == measuredSpec_.lineSpacing &&
                      spec.face == measuredSpec_.face && spec.text == measuredSpec_.text;
    if (!same) {
        measured_ = render::FontLibrary::Get().Measure(spec);
        measuredSpec_ = spec;
        measuredAny_ = true;
    }
    return measured_;
}

float Text::WidestWord(const render::TextSpec& spec) const {
    // The widths depend on the face and on rich text as well as on the words, so a change in any
    // of them drops both lists.
    if (spec.text != wordsOf_ || spec.face != wordsFace_ || spec.richText != wordsRich_) {
        wordsOf_ = spec.text;
        wordsFace_ = spec.face;
        wordsRich_ = spec.richText;
        words_.clear();
        wordWidths_.clear();
        std::string word;
        bool breakable = false;  // Chinese and Japanese wrap between characters anyway
        auto end = [&] {
            // A word with even one breakable character is left out whole, since a line can wrap
            // inside it.
            if (!word.empty() && !breakable) words_.push_back(word);
            word.clear();
            breakable = false;
        };
        for (size_t i = 0; i < spec.text.size();) {
            const size_t at = i;
            const char32_t c = NextCodePoint(spec.text, i);
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                end();
                continue;
            }
            breakable = breakable || render::FontLibrary::IsCjkBreakable(c);
            word.append(spec.text, at, i - at);
        }
        end();
    }
    // Widths are kept by pixel size because the search in Arrange asks for several sizes of the
    // same words.
    if (auto it = wordWidths_.find(spec.pixelSize); it != wordWidths_.end()) return it->second;
    float widest = 0;
    render::TextSpec one = spec;
    // Without wrapping, a word reports its full width even when that is more than the line allows.
    one.wrapWidth = 0;
    for (const std::string& w : words_) {
        one.text = w;
        widest = std::max(widest, render::FontLibrary::Get().Measure(one).width);
    }
    return wordWidths_[spec.pixelSize] = widest;
}

Rect Text::Inner() const {
    Rect r = rectTransform().CanvasPlacement().rect;
    r.x += marginLeft;
    r.y += marginBottom;
    // Margins larger than the rectangle leave 0 rather than a negative size, and Arrange takes 0
    // as no limit on that side.
    r.width = std::max(0.f, r.width - marginLeft - marginRight);
    r.height = std::max(0.f, r.height - marginTop - marginBottom);
    return r;
}

Text::Layout Text::Arrange(float scale) const {
    Layout out;
    const Rect r = Inner();
    render::TextSpec& spec = out.spec;
    spec.text = text;
    spec.richText = richText;
    spec.face = font;
    spec.lineSpacing = lineSpacing;
    // A rectangle without width (a text sized by its content) does not wrap.
    spec.wrapWidth = wordWrap && r.width > 0 ? std::max(1, int(std::floor(r.width * scale + 0.01f))) : 0;
    out.fontSize = fontSize;
    spec.pixelSize = PixelSize(fontSize, scale);
    render::TextMetrics m = Measure(spec);
    // A side of 0 sets no limit, and half a pixel of slack absorbs rounding: a width of 100 at
    // scale 2 accepts up to 200.5 pixels. The word check matters only when lines wrap.
    auto fits = [&](const render::TextMetrics& t) {
        const bool wide = r.width > 0 && t.width > r.width * scale + 0.5f;
        const bool tall = r.height > 0 && t.height > r.height * scale + 0.5f;
        const bool cut = spec.wrapWidth > 0 && WidestWord(spec) > float(spec.wrapWidth) + 0.5f;
        return !wide && !tall && !cut;
    };
    // Capped at fontSize, so a minFontSize of 10 never enlarges a text of size 8; the two are then
    // equal and the search is skipped.
    const int smallest = std::min(fontSize, std::max(1, minFontSize));
    if (shrinkToFit && !fits(m) && smallest < fontSize) {
        // The largest size from smallest to fontSize - 1 that fits; the smallest when none does.
        int lo = smallest, hi = fontSize - 1, best = smallest;
        // Halves the range, relying on smaller sizes fitting whenever a larger one does. From 10
        // to 13 it tries 11; if that fits it tries 12, and if 12 fails it ends with 11.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            spec.pixelSize = PixelSize(mid, scale);
            if (fits(Measure(spec))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        out.fontSize = best;
        spec.pixelSize = PixelSize(best, scale);
        // The last size tried may not be the best one, so the metrics are taken again for the size
        // that will be drawn.
        m = Measure(spec);
    }
    out.metrics = m;
    const float w = m.width / scale, h = m.height / scale;
    // The anchor's number is row times 3 plus column: 5 is column 2, row 1, so right and middle.
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;   // row 0 is the top
    const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
    // y grows upwards, so the top row is placed down from yMax by the text's height.
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
    out.rect = {x, y, w, h};
    spec.align = col == 0 ? render::TextSpec::Align::Left
                 : col == 1 ? render::TextSpec::Align::Center : render::TextSpec::Align::Right;
    return out;
}

float Text::preferredWidth() const {
    const float s = ScaleOf(*this);
    render::TextSpec spec;
    spec.text = text;
    spec.richText = richText;
    spec.face = font;
    spec.lineSpacing = lineSpacing;
    spec.pixelSize = PixelSize(fontSize, s);
    return Measure(spec).width / s;
}

// Measures at the full fontSize without shrinking, so the result can be taller than drawnRect.
float Text::preferredHeight() const {
    const float s = ScaleOf(*this);
    render::TextSpec spec;
    spec.text = text;
    spec.richText = richText;
    spec.face = font;
    spec.lineSpacing = lineSpacing;
    const Rect r = Inner();
    spec.wrapWidth = wordWrap && r.width > 0 ? std::max(1, int(std::floor(r.width * s + 0.01f))) : 0;
    spec.pixelSize = PixelSize(fontSize, s);
    return Measure(spec).height / s;
}

int Text::drawnFontSize() const { return text.empty() ? fontSize : Arrange(ScaleOf(*this)).fontSize; }

Rect Text::drawnRect() const {
    if (text.empty()) return {};
    return Arrange(ScaleOf(*this)).rect;
}

void Text::Populate(GraphicContext& ctx) {
    if (text.empty()) return;
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Layout layout = Arrange(ctx.scaleFactor);
    // The opacity is handed to AddText on its own, so the colour in the spec stays opaque.
    layout.spec.color = {c.r, c.g, c.b, 1};
    ctx.AddText(layout.spec, layout.rect, c.a);
}

} // namespace engine::ui
