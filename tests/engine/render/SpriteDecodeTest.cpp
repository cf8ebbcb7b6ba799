// Pictures read from PNG bytes know their size at once and decode their pixels only when
// first asked for them; bytes that turn out unreadable then give an empty image and one line.
#include "engine/core/Log.h"
#include "engine/platform/Png.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

std::vector<char> Picture(int w, int h) {
    platform::RgbaImage image{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w * h * 4), 0)};
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7);
    return *platform::EncodePng(image);
}

TEST(SpriteDecode, PixelsWaitForTheirFirstUse) {
    Log::SetEcho(false);
    const std::vector<char> png = Picture(12, 5);
    auto sprite = Sprite::Decode(png, R"({"frames":[{"x":0,"y":0,"w":6,"h":5},{"x":6,"y":0,"w":6,"h":5}]})", "pic");
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->image->decoded());
    EXPECT_EQ(sprite->image->width(), 12);
    EXPECT_EQ(sprite->image->height(), 5);
    EXPECT_EQ(sprite->frames.size(), 2u);
    EXPECT_EQ(sprite->frames[1]->image, sprite->image);   // frames share the one decode
    const auto& px = sprite->image->pixels();
    EXPECT_TRUE(sprite->image->decoded());
    EXPECT_EQ(px.pixels, platform::DecodePng(png)->pixels);
    EXPECT_EQ(&sprite->frames[0]->image->pixels(), &px);
}

TEST(SpriteDecode, UnreadableBytesFailAtOnceOrAtFirstUse) {
    Log::SetEcho(false);
    LogCapture log;
    // A header that cannot be read gives no sprite, as before.
    EXPECT_FALSE(Sprite::Decode(std::vector<char>(40, 'x'), "", "junk"));
    EXPECT_TRUE(log.Contains("junk"));
    // A sound header over damaged pixel data: the sprite has its size, then no pixels.
    std::vector<char> torn = Picture(8, 8);
    torn.resize(torn.size() / 2);
    log.Clear();
    auto sprite = Sprite::Decode(torn, "", "torn");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.width, 8.f);
    EXPECT_FALSE(log.Contains("torn"));
    EXPECT_TRUE(sprite->image->pixels().pixels.empty());
    EXPECT_TRUE(log.Contains("PNG decode failed for torn"));
    log.Clear();
    EXPECT_TRUE(sprite->image->pixels().pixels.empty());
    EXPECT_FALSE(log.Contains("torn"));   // logged once
}

} // namespace
} // namespace engine::render
