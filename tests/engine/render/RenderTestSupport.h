/*
 * Small builders for render tests, and a way to read one pixel of the result. The builders create
 * objects in the current world, so one must exist before they are called. Their defaults fit
 * together: the camera looks at the origin, and a sprite is a square one unit wide.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace rendertest {

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Row 0 is the top of the image, unlike the camera's screen points, which start at the bottom. The
// position is not checked, so it must lie inside a non-empty image.
inline Rgba PixelAt(const engine::platform::RgbaImage& img, int x, int y) {
    const auto* p = &img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A solid square sprite, `pixels` wide, at `ppu` pixels per unit.
inline std::shared_ptr<engine::render::Sprite> SolidSprite(int pixels = 10, float ppu = 10) {
    engine::platform::RgbaImage img;
    img.width = img.height = pixels;
    // Opaque white, so a tint shows as exactly its own colour.
    img.pixels.assign(size_t(pixels) * size_t(pixels) * 4, 255);
    return engine::render::Sprite::FromPixels(std::move(img), ppu);
}

// Left half red, right half blue (20x10 pixels, 2x1 units), so a wrong flip or turn shows.
inline std::shared_ptr<engine::render::Sprite> HalvesPicture() {
    engine::platform::RgbaImage pic;
    pic.width = 20;
    pic.height = 10;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t px[4] = {std::uint8_t(x < 10 ? 255 : 0), 0, std::uint8_t(x < 10 ? 0 : 255), 255};
            pic.pixels.insert(pic.pixels.end(), px, px + 4);
        }
    return engine::render::Sprite::FromPixels(std::move(pic), 10);
}

inline engine::render::Camera* MakeCamera(const char* name = "Main Camera", float size = 5) {
    auto* go = engine::GameObject::Create(name);
    // Tagged whatever its name, so a test that wants a camera left out of Camera::main() must
    // change the tag itself.
    go->set_tag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<engine::render::Camera>();
    cam->orthographicSize = size;
    cam->backgroundColor = engine::Color::black();
    return cam;
}

inline engine::render::SpriteRenderer* MakeSprite(const char* name, engine::Vector3 at, engine::Color color, int order = 0) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<engine::render::SpriteRenderer>();
    // A new picture for each call, so a test can change its pivot or border without touching other
    // sprites.
    r->sprite = SolidSprite();
    r->color = color;
    r->sortingOrder = order;
    return r;
}

} // namespace rendertest
