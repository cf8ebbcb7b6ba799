#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Png.h"

namespace engine::render {

// Pixels shared by a picture and its frames. Textures are made from it lazily, once per
// renderer (RenderDevice keeps them), so an image outlives no renderer. A picture read from a
// PNG keeps the file's bytes and decodes them the first time its pixels are asked for, so
// pictures a scene holds but never draws cost no decode; a file whose pixels then turn out
// unreadable logs once and gives an empty image (nothing drawn). Main thread only.
struct SpriteImage {
    SpriteImage();
    explicit SpriteImage(platform::RgbaImage pixels);
    // Bytes whose header gave this size (platform::ReadPngSize); decoded at first use.
    SpriteImage(std::vector<char> png, int width, int height, std::string name);

    const platform::RgbaImage& pixels() const;
    int width() const { return width_; }
    int height() const { return height_; }
    bool decoded() const { return png_.empty(); }

    const std::uint64_t id;   // unique for the run; keys the renderers' texture caches

private:
    mutable platform::RgbaImage pixels_;
    mutable std::vector<char> png_;
    int width_ = 0, height_ = 0;
    std::string name_;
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
    // A picture over PNG bytes (their header read now, their pixels at first use) with the
    // slicing JSON text applied when it is not empty. Bad slicing data is logged and defaults
    // are kept; bytes whose header is unreadable or too large give null.
    static std::shared_ptr<Sprite> Decode(const std::vector<char>& png, const std::string& slicingJson,
                                          const std::string& name);
};

// Registers the Sprite decoder (".png", companion JSON beside it under Resources).
void RegisterSpriteAssets();

} // namespace engine::render
