/*
 * Checks PNG decoding and encoding against pixels known in advance. Files in formats that the
 * encoder is not asked for here are written with libpng's simplified API, while a generated
 * pattern goes through a full round trip. Bad input must give an empty result, and the log must
 * name the picture that was refused.
 */
#include "engine/platform/Png.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <cstring>
#include <png.h>

namespace engine::platform {
namespace {

// Each channel depends on the position in its own way, so a flip or a swapped channel shows up.
// Pixel (2,1), for example, is 80, 60, 3, 130. On the diagonal alpha is 0 while the colours
// remain, which catches a codec that drops the colour of transparent pixels.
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

// A 2x1 picture in one of the file's own pixel formats, written by libpng itself.
std::vector<char> Written(png_uint_32 format, const std::vector<std::uint8_t>& samples,
                          const std::vector<std::uint8_t>& colourMap = {}) {
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = 2;
    out.height = 1;
    out.format = format;
    // Palette entries are RGBA here, four bytes each, so a map of 8 bytes has 2 entries.
    out.colormap_entries = static_cast<png_uint_32>(colourMap.size() / 4);
    png_alloc_size_t size = 0;
    const void* map = colourMap.empty() ? nullptr : colourMap.data();
    // With no buffer given, libpng only works out the size needed. The second call writes the
    // file, and a row stride of 0 means tightly packed rows.
    EXPECT_TRUE(png_image_write_to_memory(&out, nullptr, &size, 0, samples.data(), 0, map));
    std::vector<char> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&out, bytes.data(), &size, 0, samples.data(), 0, map));
    bytes.resize(size);
    return bytes;
}

// The samples and the colour map go into the file, and rgba is what decoding must give back.
struct FormatCase {
    const char* name;
    png_uint_32 format;
    std::vector<std::uint8_t> samples, colourMap, rgba;
};

TEST(PngTest, EveryPixelFormatComesOutAsEightBitRgba) {
    // 16-bit samples are in host order here; their high byte is kept.
    const std::uint16_t wide[2] = {0x1234, 0xfe01};
    std::vector<std::uint8_t> wideBytes(4);
    std::memcpy(wideBytes.data(), wide, 4);
    // Grey is repeated over three channels, and a missing alpha becomes 255. The palette case uses
    // indices 1 and 0, so its second entry must come out first.
    const FormatCase cases[] = {
        {"Grey", PNG_FORMAT_GRAY, {10, 250}, {}, {10, 10, 10, 255, 250, 250, 250, 255}},
        {"GreyAlpha", PNG_FORMAT_GA, {10, 0, 250, 99}, {}, {10, 10, 10, 0, 250, 250, 250, 99}},
        {"Rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6}, {}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"Rgba", PNG_FORMAT_RGBA, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"PaletteWithAlpha", PNG_FORMAT_RGBA_COLORMAP, {1, 0}, {9, 8, 7, 255, 20, 30, 40, 0},
         {20, 30, 40, 0, 9, 8, 7, 255}},
        {"SixteenBitGrey", PNG_FORMAT_LINEAR_Y, wideBytes, {}, {0x12, 0x12, 0x12, 255, 0xfe, 0xfe, 0xfe, 255}},
    };
    for (const FormatCase& c : cases) {
        auto image = DecodePng(Written(c.format, c.samples, c.colourMap), c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image->width, 2) << c.name;
        EXPECT_EQ(image->pixels, c.rgba) << c.name;
    }
}

TEST(PngTest, RoundTripKeepsEveryPixelAndItsOrientation) {
    RgbaImage image = Pattern(5, 3);
    auto png = EncodePng(image);
    ASSERT_TRUE(png);
    ASSERT_GT(png->size(), 8u);
    // The first byte of the signature is not a letter, so the text is read from the second one.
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
    // A side of 30000 would mean 900 million pixels, or 3.6 billion bytes as RGBA. The other value
    // is just one past the allowed side.
    for (std::uint32_t side : {30000u, MAX_PNG_SIDE + 1}) {
        std::vector<char> claim = *png;
        for (int i = 0; i < 4; ++i) {
            // Width and height follow the 8-byte signature and the chunk's length and type, 4
            // bytes each, so they start at 16 and 20. They are stored with the highest byte first:
            // 30000 is 0x7530 and becomes 00 00 75 30.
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
    // A 2x2 picture needs 16 bytes of RGBA, and this one is a byte short.
    EXPECT_FALSE(EncodePng(RgbaImage{2, 2, std::vector<std::uint8_t>(15)}));
    EXPECT_FALSE(EncodePng(RgbaImage{0, 0, {}}));
    EXPECT_FALSE(DecodePng({}));
    // The signature is correct, so the refusal has to come from what follows it.
    const std::string junk = "\x89PNG\r\n\x1a\nnot really";
    EXPECT_FALSE(DecodePng(std::vector<char>(junk.begin(), junk.end()), "icon.png"));
    auto png = EncodePng(Pattern(4, 4));
    ASSERT_TRUE(png);
    // Half a real file: the start is valid, but the data breaks off.
    png->resize(png->size() / 2);
    EXPECT_FALSE(DecodePng(*png, "torn.png"));
    EXPECT_TRUE(log.Contains("icon.png"));
    EXPECT_TRUE(log.Contains("torn.png"));
}

} // namespace
} // namespace engine::platform
