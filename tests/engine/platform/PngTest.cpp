#include "engine/platform/Png.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

RgbaImage Pattern(int w, int h) {
    RgbaImage image{w, h, {}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.pixels.push_back(static_cast<std::uint8_t>(x * 40));
            image.pixels.push_back(static_cast<std::uint8_t>(y * 60));
            image.pixels.push_back(static_cast<std::uint8_t>(x + y));
            image.pixels.push_back(static_cast<std::uint8_t>(x == y ? 0 : 128 + x));
        }
    }
    return image;
}

TEST(PngTest, RoundTripKeepsEveryPixelAndItsOrientation) {
    RgbaImage image = Pattern(5, 3);
    auto png = EncodePng(image);
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    EXPECT_EQ(std::string(png->begin() + 1, png->begin() + 4), "PNG");
    auto back = DecodePng(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(back->pixels, image.pixels);
}

// A tiny file may claim a huge picture: the header is checked before anything is decoded.
TEST(PngTest, AHugeClaimedSizeIsRefusedBeforeDecoding) {
    Log::SetEcho(false);
    auto png = EncodePng(Pattern(4, 4));
    ASSERT_TRUE(png);
    for (std::uint32_t side : {30000u, MAX_PNG_SIDE + 1}) {
        std::vector<char> claim = *png;
        for (int i = 0; i < 4; ++i) {
            claim[16 + i] = static_cast<char>(side >> (24 - 8 * i));
            claim[20 + i] = static_cast<char>(side >> (24 - 8 * i));
        }
        LogCapture log;
        EXPECT_FALSE(DecodePng(claim, "claim.png"));
        EXPECT_TRUE(log.Contains("claim.png: a picture of " + std::to_string(side) + "x"));
    }
}

TEST(PngTest, BadInputIsLoggedAndRefused) {
    Log::SetEcho(false);
    LogCapture log;
    EXPECT_FALSE(EncodePng(RgbaImage{2, 2, std::vector<std::uint8_t>(15)}));
    EXPECT_FALSE(EncodePng(RgbaImage{0, 0, {}}));
    EXPECT_FALSE(DecodePng({}));
    const std::string junk = "\x89PNG\r\n\x1a\nnot really";
    EXPECT_FALSE(DecodePng(std::vector<char>(junk.begin(), junk.end()), "icon.png"));
    auto png = EncodePng(Pattern(4, 4));
    ASSERT_TRUE(png);
    png->resize(png->size() / 2);
    EXPECT_FALSE(DecodePng(*png, "torn.png"));
    EXPECT_TRUE(log.Contains("icon.png"));
    EXPECT_TRUE(log.Contains("torn.png"));
}

} // namespace
} // namespace engine::platform
