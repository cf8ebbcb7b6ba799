/*
 * Checks text from the choice of face through to drawn pixels. One table of language samples goes
 * through FontLibrary for face and size, then through a TextMesh rendered to an image, and the
 * label's size must agree with the measurement. Another table feeds markup to ParseRichText alone
 * and compares the runs it returns. The remaining tests tie tags to colour and width, and confirm
 * that tag colours and the label's own colour both reach the image. The rendering tests create a
 * camera and a label and call Step before asking RenderSystem for a picture.
 */
#include "support/EngineTest.h"

#include "RenderTestSupport.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using namespace engine::render;

namespace {

struct Script {
    const char* language;
    const char* text;
    char32_t letter;          // one letter of the sample
    FontLibrary::Face face;   // the face that draws it
};

const Script kScripts[] = {
    {"English", "Play again", U'P', FontLibrary::kLatin},
    {"French", "Ça commence à l'été", U'Ç', FontLibrary::kLatin},
    {"German", "Größere Brücken", U'ö', FontLibrary::kLatin},
    {"Italian", "Più facile così", U'ù', FontLibrary::kLatin},
    {"Spanish", "¡Vamos, niño!", U'ñ', FontLibrary::kLatin},
    {"Portuguese", "Começar já", U'ç', FontLibrary::kLatin},
    {"Polish", "Zażółć gęślą jaźń", U'ż', FontLibrary::kLatin},
    {"Turkish", "Işık ğüşiöç İ", U'ı', FontLibrary::kLatin},
    {"Russian", "Начать игру", U'Н', FontLibrary::kLatin},
    {"Chinese Simplified", "开始游戏", U'开', FontLibrary::kCjk},
    {"Chinese Traditional", "開始遊戲", U'開', FontLibrary::kCjk},
    {"Korean", "게임 시작", U'게', FontLibrary::kCjk},
};

// EngineTest already brings in the googletest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class TextTest : public testsupport::EngineTest, public ::testing::WithParamInterface<Script> {};

// Counts pixels that differ from the black background inside the frame.
int InkedPixels(const platform::RgbaImage& img) {
    int n = 0;
    // Pixels are four bytes, red, green, blue and alpha. Alpha is left out of the test because the
    // black background is opaque too.
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
        if (img.pixels[i] > 60 || img.pixels[i + 1] > 60 || img.pixels[i + 2] > 60) ++n;
    return n;
}

TEST_P(TextTest, EveryScriptDrawsAndMeasures) {
    const Script& s = GetParam();
    ASSERT_TRUE(FontLibrary::Get().Available());
    EXPECT_EQ(FontLibrary::Get().FaceFor(s.letter), s.face) << s.language;

    TextMetrics m = FontLibrary::Get().Measure(s.text, 40);
    EXPECT_GT(m.width, 40.f) << s.language;
    EXPECT_EQ(m.lines, 1);
    // The same line twice must double the height but keep the width, since the width is that of
    // the widest line and not a sum.
    TextMetrics two = FontLibrary::Get().Measure(std::string(s.text) + "\n" + s.text, 40);
    EXPECT_EQ(two.lines, 2);
    EXPECT_FLOAT_EQ(two.height, 2 * m.height);
    EXPECT_FLOAT_EQ(two.width, m.width);

    rendertest::MakeCamera();
    auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
    label->text = s.text;
    label->fontSize = 100;              // one world unit tall lines
    // Centring keeps the text around the middle of the view, which is what lets the corner pixel
    // below be expected black.
    label->anchor = TextAnchor::MiddleCenter;
    Step();
    auto img = world->GetSubsystem<RenderSystem>().RenderToImage(480, 270);
    ASSERT_TRUE(img);
    EXPECT_GT(InkedPixels(*img), 100) << s.language;
    // Nothing drawn far from the centred block.
    EXPECT_EQ(rendertest::PixelAt(*img, 5, 5), (rendertest::Rgba{0, 0, 0, 255}));
    Vector2 size = label->PreferredSize();
    EXPECT_GT(size.x, 0.4f) << s.language;
    // The measurement was taken at size 40, so dividing by 40 gives the height in multiples of the
    // font size, and at fontSize 100 that multiple is also the height in world units. A measured
    // height of 48 would mean 1.2 units.
    EXPECT_NEAR(size.y, m.height / 40.f, 0.05f) << s.language;
}

INSTANTIATE_TEST_SUITE_P(Scripts, TextTest, ::testing::ValuesIn(kScripts),
                         [](const auto& info) {
                             std::string n = info.param.language;
                             // Googletest allows no spaces in test names, so "Chinese Simplified"
                             // becomes "ChineseSimplified".
                             std::erase(n, ' ');
                             return n;
                         });

struct RichCase {
    const char* text;
    std::vector<std::pair<std::string, bool>> runs;   // text, tagged
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, TagsSplitRunsAndBrokenTagsStayText) {
    auto runs = ParseRichText(GetParam().text, Color::white());
    std::vector<std::pair<std::string, bool>> got;
    // Colours are dropped here, so this table checks only where runs split and whether a tag
    // applies to them.
    for (auto& r : runs) got.emplace_back(r.text, r.tagged);
    EXPECT_EQ(got, GetParam().runs) << GetParam().text;
}

// In the nested case z is still tagged after the inner tag closes, because closing returns to the
// outer tag and not to plain text. With the bad hex digits GG the opening tag is no tag, so its
// closing partner stays as text too and the whole string is one run. A tag left open lasts to the
// end.
INSTANTIATE_TEST_SUITE_P(Cases, RichTextTest, ::testing::Values(
    RichCase{"plain", {{"plain", false}}},
    RichCase{"a <color=#FF0000>red</color> b", {{"a ", false}, {"red", true}, {" b", false}}},
    RichCase{"<color=#00FF0080>x<color=#0000FF>y</color>z</color>", {{"x", true}, {"y", true}, {"z", true}}},
    RichCase{"<color=#GG0000>no</color>", {{"<color=#GG0000>no</color>", false}}},
    RichCase{"1 < 2 <b>", {{"1 < 2 <b>", false}}},
    RichCase{"open <color=#112233>to the end", {{"open ", false}, {"to the end", true}}}));

TEST(RichTextColours, TaggedRunsKeepTheirColour) {
    auto runs = ParseRichText("<color=#FF000080>r</color>", Color::white());
    ASSERT_EQ(runs.size(), 1u);
    // Hex 80 is 128, so the alpha is 128/255, about 0.5, in place of the base white's 1.
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 128 / 255.f}));
    // Tags measure as nothing.
    EXPECT_FLOAT_EQ(FontLibrary::Get().Measure("<color=#FF0000>Ab</color>", 30).width, FontLibrary::Get().Measure("Ab", 30).width);
    // Passing false measures the markup as ordinary characters, so the same string comes out
    // wider.
    EXPECT_GT(FontLibrary::Get().Measure("<color=#FF0000>Ab</color>", 30, false).width, FontLibrary::Get().Measure("Ab", 30).width);
}

class TextColourTest : public testsupport::EngineTest {};

TEST_F(TextColourTest, TagColoursAndTheBaseColourBothShow) {
    rendertest::MakeCamera();
    auto* label = GameObject::Create("label")->AddComponent<TextMesh>();
    label->text = "<color=#FF0000>MMMM</color>MMMM";
    label->color = {0, 0, 1, 1};
    label->fontSize = 200;
    label->anchor = TextAnchor::MiddleCenter;
    Step();
    auto img = world->GetSubsystem<RenderSystem>().RenderToImage(480, 270);
    ASSERT_TRUE(img);
    int red = 0, blue = 0;
    for (size_t i = 0; i + 3 < img->pixels.size(); i += 4) {
        // Each count wants one channel strong and the other weak, so no pixel counts twice and dim
        // edge pixels count for neither.
        if (img->pixels[i] > 200 && img->pixels[i + 2] < 50) ++red;
        if (img->pixels[i + 2] > 200 && img->pixels[i] < 50) ++blue;
    }
    EXPECT_GT(red, 200);
    EXPECT_GT(blue, 200);
}

} // namespace
