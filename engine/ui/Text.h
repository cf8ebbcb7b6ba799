#pragma once
#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

using render::TextAnchor;

// Text in the element's rectangle, placed by `alignment`; lines are aligned the same way.
// fontSize is in canvas units. `font` names the face ("DejaVu Sans", "WenQuanYi Micro Hei";
// empty for the default); each character is drawn by the first system face that has it, so
// the name decides nothing for characters only one face covers. Simple rich text:
// <color=#RRGGBB>..</color>.
class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    // The text's natural size in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    void Populate(GraphicContext& ctx) override;

private:
    const render::TextMetrics& Measure(int pixelSize) const;

    mutable render::TextMetrics measured_;
    mutable std::string measuredText_;
    mutable int measuredSize_ = -1;
    mutable bool measuredRich_ = true;
};

} // namespace engine::ui
