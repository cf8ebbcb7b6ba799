#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Png.h"

namespace engine::render {

// Decoded pixels shared by a picture and its frames. Textures are made from it lazily, once
// per renderer (RenderDevice keeps them), so an image outlives no renderer.
struct SpriteImage {
    SpriteImage();
    platform::RgbaImage pixels;
    const std::uint64_t id;   // unique for the run; keys the renderers' texture caches
};

// A picture, or one frame of a sheet: a rectangle of an image plus its slicing data.
// Read from Resources/<path>.png and the optional companion Resources/<path>.json
// ({"pixelsPerUnit", "pivot", "border", "frames", "fps"}).
class Sprite final {
public:
    std::string name;
    std::shared_ptr<SpriteImage> image;
    Rect rect;                       // in image pixels, from the top-left
    Vector2 pivot{0.5f, 0.5f};       // fractions of rect, from its bottom-left (y up)
    float pixelsPerUnit = 100;
    std::array<int, 4> border{};     // 9-slice: left, bottom, right, top, in pixels
    float fps = 0;                   // sheets: frames per second when animated
    std::vector<std::shared_ptr<Sprite>> frames;  // sheets: each frame as its own sprite

    // Size of the rect in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    bool hasBorder() const { return border[0] || border[1] || border[2] || border[3]; }
    // Frame i of a sheet (wrapping); the sprite itself when it is no sheet.
    const Sprite& Frame(int i) const;

    // A sprite over raw RGBA pixels (tests, generated pictures); whole image, pivot centre.
    static std::shared_ptr<Sprite> FromPixels(platform::RgbaImage pixels, float pixelsPerUnit = 100,
                                              std::string name = "sprite");
    // Decodes PNG bytes and applies the slicing JSON text when it is not empty. Bad slicing
    // data is logged and defaults are kept; unreadable PNG bytes give null.
    static std::shared_ptr<Sprite> Decode(const std::vector<char>& png, const std::string& slicingJson,
                                          const std::string& name);
};

// Registers the Sprite decoder (".png", companion JSON beside it under Resources).
void RegisterSpriteAssets();

} // namespace engine::render
