#pragma once
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Renderer.h"

namespace engine::render {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

// Text in the world, drawn crisp at the camera's scale. One font pixel is characterSize/100
// world units times the object's y scale; the object's position is the text block's anchor.
class TextMesh final : public Renderer {
public:
    std::string text;
    int fontSize = 32;
    float characterSize = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::white();
    bool richText = true;

    // The block's size in world units.
    Vector2 PreferredSize() const;
    void Collect(const Camera& camera, DrawList& list) override;

private:
    // The last measure, as a label usually draws the same text at the same size every frame.
    const TextMetrics& Measure(int pixelSize) const;
    mutable std::string measuredText_;
    mutable int measuredSize_ = 0;
    mutable bool measuredRich_ = true;
    mutable TextMetrics measured_;
};

} // namespace engine::render
