#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

using render::TextAnchor;

// Text in the element's rectangle (less its margins), placed by `alignment`; lines are
// aligned the same way. fontSize is in canvas units. `font` names the face ("DejaVu Sans",
// "WenQuanYi Micro Hei"; empty for the default): each character is drawn by that face when
// it has the glyph, else by the first face that has it. Simple rich text:
// <color=#RRGGBB>..</color>.
// Lines wrap at the rectangle's width (wordWrap): between words in scripts with spaces,
// between characters in Chinese and Japanese. A text that still does not fit its rectangle
// is drawn smaller, down to minFontSize (shrinkToFit).
class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    // Space added between lines, in hundredths of the font size (0: the face's own spacing).
    float lineSpacing = 0;
    bool wordWrap = true;
    bool shrinkToFit = true;
    int minFontSize = 10;
    // Canvas units kept free inside the rectangle.
    float marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;

    // The text's natural width on one line per line break, in canvas units.
    float preferredWidth() const;
    // Its height at fontSize, wrapped at the rectangle's width when wordWrap is on.
    float preferredHeight() const;
    // The font size (canvas units) the text is drawn at: fontSize, or less when shrinkToFit
    // makes it fit.
    int drawnFontSize() const;
    // The rectangle the drawn text covers, in canvas units (empty for no text).
    Rect drawnRect() const;
    void Populate(GraphicContext& ctx) override;

    // How the text is drawn at a canvas scale: what the font library draws, where (canvas
    // units) and at which font size.
    struct Layout {
        render::TextSpec spec;
        render::TextMetrics metrics;
        Rect rect;   // canvas units
        int fontSize = 0;
    };
    Layout Arrange(float scale) const;
    // The rectangle less its margins.
    Rect Inner() const;

private:
    const render::TextMetrics& Measure(const render::TextSpec& spec) const;
    // The widest word of a script with spaces, alone on a line at the requested pixel size: a
    // word cut between its letters does not count as fitting.
    float WidestWord(const render::TextSpec& spec) const;

    mutable render::TextMetrics measured_;
    mutable render::TextSpec measuredSpec_;
    mutable bool measuredAny_ = false;
    mutable std::string wordsOf_, wordsFace_;
    mutable bool wordsRich_ = true;
    mutable std::vector<std::string> words_;
    mutable std::map<int, float> wordWidths_;  // by pixel size, for wordsOf_
};

} // namespace engine::ui
