/*
 * Sizes world text in whole draw pixels for one camera and queues it on the draw list. Collect
 * derives the pixel size, measures the block at that size, places it by its anchor and drops it
 * when it lies outside the view. PreferredSize goes through the same one-entry measure cache, but
 * at fontSize, so the two can replace each other's entry.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace engine::render {
namespace {

// The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 and 5 / 3 = 1 give {1,
// 0.5}.
Vector2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    // x: 0 left .. 1 right; y: 0 top .. 1 bottom.
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

} // namespace

const TextMetrics& TextMesh::Measure(int pixelSize) const {
    if (measuredSize_ != pixelSize || measuredRich_ != richText || measuredText_ != text) {
        measured_ = FontLibrary::Get().Measure(text, pixelSize, richText);
        measuredText_ = text;
        measuredSize_ = pixelSize;
        measuredRich_ = richText;
    }
    return measured_;
}

Vector2 TextMesh::PreferredSize() const {
    const float unitsPerPixel = characterSize / 100.f * std::fabs(transform().lossyScale().y);
    const TextMetrics& m = Measure(fontSize);
    return {m.width * unitsPerPixel, m.height * unitsPerPixel};
}

void TextMesh::Collect(const Camera& camera, DrawList& list) {
    if (text.empty()) return;
    const float unitsPerPixel = characterSize / 100.f * std::fabs(transform().lossyScale().y);
    const int pixelSize = static_cast<int>(std::lround(float(fontSize) * unitsPerPixel * camera.pixelsPerUnit()));
    if (pixelSize < 1) return;
    const TextMetrics m = Measure(pixelSize);
    if (m.width <= 0) return;
    Vector2 at = camera.WorldToDrawPoint(transform().position());
    Rect view = camera.pixelRect();
    Vector2 f = AnchorFraction(anchor);
    Rect dst{at.x - f.x * m.width, at.y - f.y * m.height, m.width, m.height};
    // pixelRect counts y up from the screen's bottom while dst counts it down, so the view's top
    // edge is flipped here.
    const float top = float(RenderSystem::kScreenHeight) - view.yMax();
    if (dst.xMax() < view.x || dst.x > view.xMax() || dst.yMax() < top || dst.y > top + view.height) return;
    TextSpec spec;
    spec.text = text;
    spec.pixelSize = pixelSize;
    spec.color = color;
    spec.richText = richText;
    spec.align = static_cast<TextSpec::Align>(static_cast<int>(alignment));
    // Draw space has y down, so the world angle changes sign.
    const float angle = -transform().eulerAngles().z;
    list.AddText(Key(), std::move(spec), dst, material().color, angle, {f.x * m.width, f.y * m.height});
}

} // namespace engine::render
