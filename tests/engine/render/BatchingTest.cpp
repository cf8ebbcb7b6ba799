#include "support/EngineTest.h"

#include "RenderTestSupport.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::render;

namespace {

struct Frame {
    platform::RgbaImage image;
    RenderDevice::Counters counters;
    bool batching = false;
};

// The current scene drawn at 480x270 by the software renderer, batched as asked.
Frame Draw(RenderDevice::Batching batching) {
    Frame out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sw = SDL_CreateSoftwareRenderer(surface);
    SDL_RenderSetLogicalSize(sw, RenderSystem::kScreenWidth, RenderSystem::kScreenHeight);
    {
        RenderDevice device(sw, batching);
        World::Current().GetSubsystem<RenderSystem>().DrawScene(device);
        SDL_RenderFlush(sw);
        out.counters = device.counters();
        out.batching = device.batching();
    }
    out.image.width = surface->w;
    out.image.height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch;
        out.image.pixels.insert(out.image.pixels.end(), row, row + surface->w * 4);
    }
    SDL_DestroyRenderer(sw);
    SDL_FreeSurface(surface);
    return out;
}

// Solid pictures of their own: each one texture, shared by the sprites given it.
std::shared_ptr<Sprite> Picture() { return rendertest::SolidSprite(); }

SpriteRenderer* Put(const std::shared_ptr<Sprite>& picture, float x, float y, int order = 0, Color color = Color::white()) {
    auto* r = rendertest::MakeSprite("s", {x, y, 0}, color, order);
    r->sprite = picture;
    return r;
}

struct BatchCase {
    const char* name;
    std::function<void()> build;
    int pictures;         // sprites drawn
    int batches;          // with batching on
    // Pixels allowed to differ from the copied frame: turned pictures are rasterised by
    // the geometry and by the copy with their own rounding along the edges.
    int edgePixels = 0;
};

const BatchCase kCases[] = {
    {"SharedTexturesApartMakeOneBatchEach",
     [] {
         // Three textures taking turns in one sorting order, nothing overlapping.
         auto a = Picture(), b = Picture(), c = Picture();
         for (int i = 0; i < 12; ++i) Put(i % 3 == 0 ? a : i % 3 == 1 ? b : c, -7.5f + float(i) * 1.3f, 0);
     },
     12, 3},
    {"OverlapKeepsTheOrder",
     [] {
         // a, then b over it, then a again over b: the last cannot go back behind b.
         auto a = Picture(), b = Picture();
         Put(a, 0, 0);
         Put(b, 0.5f, 0, 0, {0, 1, 0, 1});
         Put(a, 1, 0, 0, {1, 0, 0, 1});
         // Apart from all three, so it joins the first batch.
         Put(a, -4, 3);
     },
     4, 3},
    {"SortingOrdersBetweenDoNotSplitBatchesOfPicturesApart",
     [] {
         auto a = Picture(), b = Picture();
         Put(a, -4, 0, 0);
         Put(b, 0, 0, 1);
         Put(a, 4, 0, 2);
         Put(b, 0, 3, 3);
     },
     4, 2},
    {"TranslucentAndOpaqueUsesOfOnePictureBlendApart",
     [] {
         auto a = Picture();
         Put(a, -4, 0);
         Put(a, 0, 0, 0, {1, 1, 1, 0.5f});
         Put(a, 4, 0);
     },
     3, 2},
    {"FlippedPicturesBatchToo",
     [] {
         auto a = rendertest::HalvesPicture();
         Put(a, -5, 0);
         Put(a, 0, 0)->flipX = true;
         Put(a, 5, 0)->flipY = true;
     },
     3, 1},
    {"TurnedPicturesBatchToo",
     [] {
         // Each 54x27 pixels here: at most its outline may round the other way.
         auto a = rendertest::HalvesPicture();
         Put(a, -3, 0)->transform().SetEulerAngles({0, 0, 30});
         Put(a, 3, 0)->transform().SetEulerAngles({0, 0, -90});
     },
     2, 1, 2 * 2 * (54 + 27)},
};

class BatchingTest : public testsupport::EngineTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchingTest, BatchesAsExpectedAndDrawsTheSameFrame) {
    rendertest::MakeCamera();
    GetParam().build();
    Step();
    const Frame batched = Draw(RenderDevice::Batching::On);
    const Frame copied = Draw(RenderDevice::Batching::Off);
    ASSERT_TRUE(batched.batching);
    EXPECT_EQ(batched.counters.batches, GetParam().batches);
    EXPECT_EQ(batched.counters.geometryCalls, GetParam().batches);
    EXPECT_EQ(batched.counters.batchedPictures, GetParam().pictures);
    EXPECT_EQ(batched.counters.copies, 0);
    EXPECT_EQ(copied.counters.copies, GetParam().pictures);
    EXPECT_EQ(copied.counters.geometryCalls, 0);
    ASSERT_EQ(batched.image.pixels.size(), copied.image.pixels.size());
    int differ = 0;
    for (size_t i = 0; i < batched.image.pixels.size(); i += 4)
        differ += !std::equal(&batched.image.pixels[i], &batched.image.pixels[i] + 4, &copied.image.pixels[i]);
    EXPECT_LE(differ, GetParam().edgePixels);
}

INSTANTIATE_TEST_SUITE_P(Scenes, BatchingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BatchCase>& i) { return std::string(i.param.name); });

class BatchingChoiceTest : public testsupport::EngineTest {};

TEST_F(BatchingChoiceTest, TheSoftwareRendererCopiesUnlessToldToBatch) {
    rendertest::MakeCamera();
    auto a = Picture();
    Put(a, -2, 0);
    Put(a, 2, 0);
    Step();
    const Frame automatic = Draw(RenderDevice::Batching::Auto);
    EXPECT_FALSE(automatic.batching);
    EXPECT_EQ(automatic.counters.copies, 2);
    EXPECT_EQ(automatic.counters.geometryCalls, 0);
}

} // namespace
