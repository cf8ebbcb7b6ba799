#include "support/EngineTest.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>

using namespace engine;
using namespace engine::render;

namespace {

constexpr float kW = float(RenderSystem::kScreenWidth), kH = float(RenderSystem::kScreenHeight);

struct FillCase {
    const char* name;
    int width, height;  // the target's pixels
    Rect fill;          // screen pixels
    float alpha;
    bool clipped;       // a clip a little inside the screen
    bool asClear;
};

// Only an opaque fill of the whole target, unclipped and without bars, may go as a clear;
// every other fill must leave what lies outside it (or its clip) as it was.
TEST(FillAsClearTest, OnlyAnOpaqueFillOfTheWholeTargetIsAClear) {
    const FillCase cases[] = {
        {"whole screen", 960, 540, {0, 0, kW, kH}, 1, false, true},
        {"beyond the screen", 960, 540, {-50, -50, kW + 100, kH + 100}, 1, false, true},
        {"see-through", 960, 540, {0, 0, kW, kH}, 0.5f, false, false},
        {"a pixel short", 960, 540, {0, 0, kW, kH - 2}, 1, false, false},
        {"clipped", 960, 540, {0, 0, kW, kH}, 1, true, false},
        {"target with bars", 800, 800, {0, 0, kW, kH}, 1, false, false},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        const Uint32 dirt = SDL_MapRGBA(surface->format, 200, 10, 150, 255);
        SDL_FillRect(surface, nullptr, dirt);
        SDL_Renderer* sw = SDL_CreateSoftwareRenderer(surface);
        SDL_RenderSetLogicalSize(sw, RenderSystem::kScreenWidth, RenderSystem::kScreenHeight);
        {
            RenderDevice device(sw);
            DrawList list;
            const Rect clip{20, 20, kW - 40, kH - 40};
            if (c.clipped) list.AddClip({}, &clip);
            list.AddFill({}, c.fill, Color{0.2f, 0.4f, 0.6f, c.alpha});
            device.Draw(list);
            SDL_RenderFlush(sw);
            EXPECT_EQ(device.counters().fills, 1);
            EXPECT_EQ(device.counters().clears, c.asClear ? 1 : 0);
        }
        const auto pixel = [surface](int x, int y) {
            return static_cast<const Uint32*>(surface->pixels)[std::ptrdiff_t(y) * surface->pitch / 4 + x];
        };
        const Uint32 centre = pixel(c.width / 2, c.height / 2);
        EXPECT_NE(centre, dirt);
        // The last corner lies outside every fill here but the whole-screen ones: in the
        // bars, past the clip or below the short fill.
        const bool cornerCovered = c.asClear || (c.alpha < 1 && !c.clipped);
        EXPECT_EQ(pixel(c.width - 1, c.height - 1) != dirt, cornerCovered);
        if (c.asClear) {
            EXPECT_EQ(pixel(c.width - 1, c.height - 1), centre);
        }
        SDL_DestroyRenderer(sw);
        SDL_FreeSurface(surface);
    }
}

} // namespace
