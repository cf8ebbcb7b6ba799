// Slicing data from a picture's companion file: frames outside the picture and numbers of
// any size are refused with a log line, never wrapped round.
#include "engine/core/Log.h"
#include "engine/platform/Png.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

// A flat grey picture is enough here, because the tests look at frame rectangles and log lines and
// never at pixels.
std::vector<char> Picture(int w, int h) {
    platform::RgbaImage image{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w * h * 4), 200)};
    return *platform::EncodePng(image);
}

struct SliceCase {
    const char* name;
    const char* json;
    size_t frames;
    const char* logged;   // "" when nothing is logged
};

// The picture is 16 by 8. An x of 4294967296 is 2 to the 32nd, so cut to 32 bits it would become 0
// and the frame would pass as 0,0,8,8. Adding 2147483647 twice in 32 bits would give -2, which is
// below 16 and would also look inside. Both must be caught before any narrowing or adding.
const SliceCase kSlices[] = {
    {"TwoFrames", R"({"frames":[{"x":0,"y":0,"w":8,"h":8},{"x":8,"y":0,"w":8,"h":8}]})", 2, ""},
    {"SumOverflowsInt", R"({"frames":[{"x":2147483647,"y":0,"w":2147483647,"h":8}]})", 0, "outside the picture"},
    {"WrapsRoundToInside", R"({"frames":[{"x":4294967296,"y":0,"w":8,"h":8}]})", 0, "outside the picture"},
    {"FarOutside", R"({"frames":[{"x":100000,"y":0,"w":8,"h":8}]})", 0, "outside the picture"},
    {"Negative", R"({"frames":[{"x":-8,"y":0,"w":8,"h":8}]})", 0, "outside the picture"},
    {"HugeFloat", R"({"frames":[{"x":1e308,"y":0,"w":8,"h":8}]})", 0, "outside the picture"},
    {"HugeBorder", R"({"border":[1e10,0,0,0]})", 0, "\"border\" must be"},
    {"HugePivot", R"({"pivot":[1e308,0.5]})", 0, "\"pivot\" must be"},
    {"DeepNesting", "", 0, "slicing data is not a JSON object"},
};

class SpriteSlicing : public ::testing::TestWithParam<SliceCase> {};

TEST_P(SpriteSlicing, OnlyFramesInsideThePicture) {
    Log::SetEcho(false);
    const SliceCase& c = GetParam();
    // A row with no JSON text gets 50000 nested arrays instead, which must be refused with a log
    // line rather than exhaust the stack.
    const std::string json = *c.json ? c.json : std::string(50000, '[') + std::string(50000, ']');
    LogCapture log;
    auto sprite = Sprite::Decode(Picture(16, 8), json, "sheet");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->frames.size(), c.frames);
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    }
    // Rows that expect no frames skip this loop, so for them the count above is the real check.
    for (const auto& frame : sprite->frames) {
        EXPECT_LE(frame->rect.x + frame->rect.width, 16.f);
        EXPECT_LE(frame->rect.y + frame->rect.height, 8.f);
    }
    // 1e308 is far beyond the float range and would turn into infinity, so a refused pivot must
    // still leave a finite one.
    EXPECT_TRUE(std::isfinite(sprite->pivot.x) && std::isfinite(sprite->pivot.y));
}

INSTANTIATE_TEST_SUITE_P(Render, SpriteSlicing, ::testing::ValuesIn(kSlices),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::render
