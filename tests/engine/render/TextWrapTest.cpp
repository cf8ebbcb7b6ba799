/*
 * Checks how FontLibrary breaks text into lines, picks faces and spaces lines, all without
 * drawing. The wrapping table gives its limit as a piece of text, which Width measures first; the
 * result becomes the wrap width for WrapLines and Measure, and the two must agree on the number of
 * lines. The other tests compare widths between faces, look up faces by character and by name, and
 * compare heights under different line spacing.
 */
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"

using namespace engine::render;

namespace {

// A wrap of 0 means no limit, so only newlines in the text start a new line.
TextSpec Spec(const std::string& text, int wrap, const char* face = "") {
    TextSpec s;
    s.text = text;
    s.pixelSize = 32;
    s.wrapWidth = wrap;
    s.face = face;
    return s;
}

int Width(const std::string& text, const char* face = "") { return int(FontLibrary::Get().Measure(Spec(text, 0, face)).width); }

// Giving the limit as text keeps the rows free of pixel numbers that depend on the font. An empty
// lines list marks a row where the exact cut is left open.
struct WrapCase {
    const char* name;
    std::string text;
    std::string fitsOneLine;  // the wrap width is this text's width
    std::vector<std::string> lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

// Words stay whole in scripts with spaces; Chinese and Japanese break between characters,
// never before closing punctuation; a word wider than the line is cut.
TEST_P(Wrapping, BreaksWhereTheScriptAllows) {
    ASSERT_TRUE(FontLibrary::Get().Available());
    const WrapCase& c = GetParam();
    const int wrap = Width(c.fitsOneLine);
    const TextSpec spec = Spec(c.text, wrap);
    const std::vector<std::string> lines = FontLibrary::Get().WrapLines(spec);
    if (c.lines.empty()) {
        // Cut between characters: nothing lost, more than one line.
        std::string joined;
        // Joining restores the text only because this row has no spaces; a break between words
        // drops the space, as "Tap to jump" and "over the" show.
        for (const std::string& l : lines) joined += l;
        EXPECT_EQ(joined, c.text);
        EXPECT_GT(lines.size(), 1u);
    } else {
        EXPECT_EQ(lines, c.lines);
    }
    const TextMetrics m = FontLibrary::Get().Measure(spec);
    EXPECT_EQ(m.lines, static_cast<int>(lines.size()));
    EXPECT_LE(m.width, float(wrap));
}

// In the Chinese row four characters fit. The second line could hold 跳过石头, but then the full stop
// would open the third, so 头 moves down with it. The comma in the next row pulls 幕 down in the
// same way.
INSTANTIATE_TEST_SUITE_P(
    Scripts, Wrapping,
    ::testing::Values(
        WrapCase{"English", "Tap to jump over the rocks", "Tap to jump", {"Tap to jump", "over the", "rocks"}},
        WrapCase{"French", "Touche l'écran pour sauter", "Touche l'écran", {"Touche l'écran", "pour sauter"}},
        WrapCase{"Russian", "Нажми, чтобы прыгнуть", "Нажми, чтобы", {"Нажми, чтобы", "прыгнуть"}},
        WrapCase{"Korean", "화면을 눌러 점프하세요", "화면을 눌러", {"화면을 눌러", "점프하세요"}},
        WrapCase{"Chinese", "点击屏幕跳过石头。", "点击屏幕", {"点击屏幕", "跳过石", "头。"}},
        WrapCase{"ChineseClosingStaysOnItsLine", "点击屏幕，跳过", "点击屏幕", {"点击屏", "幕，跳过"}},
        WrapCase{"Japanese", "がめんをタップしてね", "がめんをタ", {"がめんをタ", "ップしてね"}},
        WrapCase{"MixedLatinInChinese", "按下Play开始", "按下Play", {"按下Play", "开始"}},
        WrapCase{"LongWordCut", "Supercalifragilistic", "Supercali", {}},
        WrapCase{"HardBreaksKept", "One\nTwo three", "Two three", {"One", "Two three"}},
        WrapCase{"NoWrapNeeded", "Play", "Play again", {"Play"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFaces, ThePresetFaceDrawsWhatItHasAndOthersFillIn) {
    ASSERT_TRUE(FontLibrary::Get().Available());
    // The CJK face has Latin letters of its own, so a preset that names it changes them.
    EXPECT_NE(Width("Hello world", "WenQuanYi Micro Hei"), Width("Hello world"));
    EXPECT_EQ(FontLibrary::Get().FaceFor(U'H', FontLibrary::kCjk), FontLibrary::kCjk);
    // Characters the preset face lacks fall back one by one.
    EXPECT_EQ(FontLibrary::Get().FaceFor(U'게', FontLibrary::kLatin), FontLibrary::kCjk);
    EXPECT_EQ(FontLibrary::FaceNamed("WenQuanYi Micro Hei"), FontLibrary::kCjk);
    EXPECT_EQ(FontLibrary::FaceNamed("DejaVu Sans"), FontLibrary::kLatin);
    // An unknown name gives the Latin face rather than an error.
    EXPECT_EQ(FontLibrary::FaceNamed("No Such Face"), FontLibrary::kLatin);
}

TEST(TextFaces, LineSpacingAddsHundredthsOfTheSizeBetweenLines) {
    ASSERT_TRUE(FontLibrary::Get().Available());
    TextSpec spec = Spec("One\nTwo\nThree", 0);
    const TextMetrics plain = FontLibrary::Get().Measure(spec);
    spec.lineSpacing = 50;
    const TextMetrics spaced = FontLibrary::Get().Measure(spec);
    // Spacing is in hundredths of the pixel size: 50 of 32 is 16 pixels, added in the two gaps
    // between three lines, 32 in total. Below, -25 takes 8 from each gap.
    EXPECT_FLOAT_EQ(spaced.height, plain.height + 2 * 16);
    spec.lineSpacing = -25;
    EXPECT_FLOAT_EQ(FontLibrary::Get().Measure(spec).height, plain.height - 2 * 8);
}

} // namespace
