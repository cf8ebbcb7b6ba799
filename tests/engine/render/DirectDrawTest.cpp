/*
 * Draws each scene through the software renderer in two ways, with the device told the target
 * surface and without, and demands the same bytes from both. A case builds its scene in the
 * current world, one Step runs it, and Draw then renders it onto a fresh surface for each way. No
 * Step comes between the two draws, so a difference comes from the drawing and not from the scene.
 * Equal pictures alone would not show that the direct path ran, so the device's counters and its
 * direct flag are checked as well.
 */
#include "support/EngineTest.h"

#include "RenderTestSupport.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

#include <SDL.h>

#include <functional>
#include <string>

using namespace engine;
using namespace engine::render;

namespace {

// What is left of a draw once its device, renderer and surface are gone.
struct Drawn {
    platform::RgbaImage image;
    RenderDevice::Counters counters;
    bool direct = false;
};

// The current scene drawn twice in a row by the software renderer at width x height: with
// the device told the target surface (drawing straight onto it where it can) or not. The
// target starts dirty, so a missed clear shows.
Drawn Draw(bool straight, int width, int height, Uint32 format) {
    Drawn out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 10, 150, 77));
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(surface);
    // Scenes are laid out for the reference screen, and SDL scales that to the target. A target of
    // another size is therefore not one to one with it.
    SDL_RenderSetLogicalSize(sw, RenderSystem::kScreenWidth, RenderSystem::kScreenHeight);
    {
        // The inner scope ends the device before the renderer and surface it was given are
        // destroyed.
        RenderDevice device(sw, RenderDevice::Batching::Auto, straight ? surface : nullptr);
        for (int frame = 0; frame < 2; ++frame) {
            // Reset for each frame, so the counters returned are those of the second frame alone.
            device.ResetCounters();
            World::Current().GetSubsystem<RenderSystem>().DrawScene(device);
            // SDL queues its drawing. The pixels are read straight from the surface below, so
            // whatever is still queued must be carried out first.
            SDL_RenderFlush(sw);
            device.EndFrame();
        }
        out.counters = device.counters();
        out.direct = device.direct();
    }
    out.image.width = width;
    out.image.height = height;
    for (int y = 0; y < height; ++y) {
        // Copied row by row because a surface's pitch may be larger than width * 4. The bytes stay
        // in the target's own format: for ARGB8888 they are not in r, g, b, a order, so such
        // images can be compared with each other but not with colours.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
        out.image.pixels.insert(out.image.pixels.end(), row, row + width * 4);
    }
    // The renderer draws into the surface, so it has to go first.
    SDL_DestroyRenderer(sw);
    SDL_FreeSurface(surface);
    return out;
}

SpriteRenderer* Put(const std::shared_ptr<Sprite>& picture, Vector3 at, int order = 0, Color color = Color::white()) {
    auto* r = rendertest::MakeSprite("s", at, color, order);
    r->sprite = picture;
    return r;
}

// A picture with a soft round edge and a see-through corner, so blending shows.
std::shared_ptr<Sprite> Soft(int size, float ppu) {
    platform::RgbaImage img;
    img.width = img.height = size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Twice the sum of the distances across and down from the middle, which keeps it in
            // whole numbers. For size 32, the middle has d 0 and alpha 255, the middle of the left
            // edge d 32 and alpha 255 - 247 = 8, and the corner d 64 and alpha 0. Dividing by size
            // + 1 keeps the outermost drawn pixels just visible.
            const int d = std::abs(2 * x - size) + std::abs(2 * y - size);
            const auto a = std::uint8_t(d > size ? 0 : 255 - 255 * d / (size + 1));
            // Red grows with x and green with y, so a picture that is shifted or mirrored gives
            // different pixels.
            img.pixels.insert(img.pixels.end(), {std::uint8_t(x * 255 / size), std::uint8_t(y * 255 / size), 90, a});
        }
    return Sprite::FromPixels(std::move(img), ppu);
}

TextSpec Text(const char* text, int pixels) {
    TextSpec spec;
    spec.text = text;
    spec.pixelSize = pixels;
    return spec;
}

struct DirectCase {
    const char* name;
    // Run inside the test, when the fixture's world exists. The table itself is built before any
    // test runs and must not create objects.
    std::function<void()> build;
    int width = RenderSystem::kScreenWidth, height = RenderSystem::kScreenHeight;
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    bool direct = true;  // whether the device can draw straight onto this target
};

const DirectCase kCases[] = {
    {"BlendedTintedAndOpaquePicturesInSortingOrder",
     [] {
         rendertest::MakeCamera()->backgroundColor = {0.2f, 0.3f, 0.5f, 1};
         auto soft = Soft(32, 10), solid = rendertest::SolidSprite();
         // Neighbours are 0.7 units apart and overlap. The orders run 0, 2, 1, 0, ... and so
         // differ from the order of creation, while the tints mix untinted, opaque and see-through
         // pictures.
         for (int i = 0; i < 24; ++i) {
             const Color tint = i % 3 == 0 ? Color::white() : Color{1, 0.5f, 0.25f, i % 2 ? 0.6f : 1};
             Put(i % 4 ? soft : solid, {-8.f + float(i) * 0.7f, float(i % 5) - 2, 0}, (i * 5) % 3, tint);
         }
     }},
    {"ScaledPicturesInsideAndAcrossTheEdges",
     [] {
         // Size 3.3 gives 1080 / 6.6 = 163.6 pixels a unit, so the pictures are drawn at
         // fractional sizes. The view reaches 5.87 units to each side.
         rendertest::MakeCamera("Main Camera", 3.3f);
         auto soft = Soft(20, 7);
         Put(soft, {0, 0, 0});
         Put(soft, {-5.4f, 1, 0}, 1);      // across the left edge
         Put(soft, {2, -3.1f, 0}, 1);      // across the bottom
         Put(soft, {5.7f, 3.2f, 0}, 2, {0.3f, 1, 1, 0.7f});  // a corner, tinted
         Put(soft, {1, 1, 0}, 2)->transform().SetLocalScale({2.5f, 0.6f, 1});
     }},
    {"TurnedAndFlippedPicturesBetweenStraightOnes",
     [] {
         rendertest::MakeCamera();
         auto halves = rendertest::HalvesPicture(), soft = Soft(24, 10);
         Put(soft, {-1, 0, 0});
         // The turned and flipped pictures have orders 1 and 3, between overlapping plain ones at
         // 0, 2 and 4. Drawing either kind out of turn would change the blended pixels.
         Put(halves, {-0.5f, 0.2f, 0}, 1)->transform().SetEulerAngles({0, 0, 35});
         Put(soft, {0, 0, 0}, 2);
         Put(halves, {0.5f, -0.2f, 0}, 3)->flipX = true;
         Put(soft, {1, 0, 0}, 4, {1, 1, 1, 0.5f});
     }},
    {"TextsFillsAndClipsOverlaid",
     [] {
         rendertest::MakeCamera();
         Put(Soft(32, 10), {0, 0, 0});
         auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
         label->text = "Straight on";
         label->fontSize = 40;
         label->color = {1, 0.8f, 0.2f, 0.9f};
         auto picture = Soft(16, 10);
         // The overlay runs at each DrawScene, long after this builder has returned, so it holds
         // its own share of the picture.
         World::Current().GetSubsystem<RenderSystem>().AddOverlay(0, [picture](DrawList& list) {
             list.AddFill({}, {100, 100, 400, 200}, {0, 0, 1, 0.5f});
             list.AddSprite({}, *picture, {150, 120, 64, 64}, Color::white());
             // The sprite below spans x 280..376 and y 130..226, so this clip cuts it at the left,
             // top and bottom.
             const Rect clip{300, 150, 100, 60};
             list.AddClip({}, &clip);
             list.AddSprite({}, *picture, {280, 130, 96, 96}, {1, 1, 1, 0.8f});
             list.AddText({}, Text("clipped", 48), {290, 140, 0, 0});
             list.AddClip({}, nullptr);
             list.AddText({}, Text("turned", 36), {600, 300, 0, 0}, Color::white(), 20);
             list.AddFill({}, {620, 320, 50, 50}, {1, 0, 0, 1});
         });
     }},
    {"ViewportsWithBars",
     [] {
         auto* left = rendertest::MakeCamera();
         left->rect = {0, 0, 0.5f, 1};
         left->backgroundColor = {0.5f, 0.1f, 0.1f, 1};
         auto* right = rendertest::MakeCamera("Right");
         // Leaves a strip 0.05 of the screen wide between the views, and bars above and below this
         // one, which no camera covers. Both ways must agree there too.
         right->rect = {0.55f, 0.1f, 0.45f, 0.8f};
         right->depth = 1;
         Put(Soft(40, 10), {0, 0, 0});
     }},
    // Not one to one: the renderer draws everything itself.
    {"ScaledTarget",
     [] {
         rendertest::MakeCamera();
         Put(Soft(32, 10), {0, 0, 0});
     },
     480, 270, SDL_PIXELFORMAT_RGBA32, false},
    {"TargetInTheSpritesFormat",
     [] {
         rendertest::MakeCamera();
         auto soft = Soft(32, 10);
         for (int i = 0; i < 6; ++i) Put(soft, {float(i) - 3, 0, 0}, i % 2, {1, 1, 1, 0.3f + 0.1f * float(i)});
     },
     RenderSystem::kScreenWidth, RenderSystem::kScreenHeight, SDL_PIXELFORMAT_ARGB8888},
};

class DirectDrawTest : public testsupport::EngineTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectDrawTest, DrawsTheRenderersPixels) {
    const DirectCase& c = GetParam();
    c.build();
    Step();
    const Drawn queued = Draw(false, c.width, c.height, c.format);
    const Drawn straight = Draw(true, c.width, c.height, c.format);
    EXPECT_FALSE(queued.direct);
    EXPECT_EQ(queued.counters.blits, 0);
    EXPECT_EQ(straight.direct, c.direct);
    // Guards against a silent fall back to the renderer, which would make the pictures equal
    // without testing anything.
    if (c.direct) EXPECT_GT(straight.counters.blits, 0);
    else EXPECT_EQ(straight.counters.blits, 0);
    EXPECT_EQ(straight.counters.copies, queued.counters.copies);
    // The loop indexes both images by the size of the first, so a mismatch has to end the test
    // here.
    ASSERT_EQ(straight.image.pixels.size(), queued.image.pixels.size());
    int differ = 0, first = -1;
    for (size_t i = 0; i < queued.image.pixels.size(); i += 4)
        if (!std::equal(&queued.image.pixels[i], &queued.image.pixels[i] + 4, &straight.image.pixels[i])) {
            // An index in pixels, not bytes: on a target 1920 wide, 1925 is reported as x 5, y 1.
            if (first < 0) first = int(i / 4);
            ++differ;
        }
    EXPECT_EQ(differ, 0) << "first at x " << first % c.width << ", y " << first / c.width;
}

// The case names become part of the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Scenes, DirectDrawTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DirectCase>& i) { return std::string(i.param.name); });

} // namespace
