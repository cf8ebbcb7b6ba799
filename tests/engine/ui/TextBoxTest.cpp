/*
 * Checks how a text fits its box: wrapped at full size when that is enough, drawn smaller when it
 * is not, and left to run over when both are switched off. Box builds a centred text on the
 * canvas, and the tests read its drawn rectangle and font size. No frame is stepped, so these
 * figures must follow the fields as they stand when read.
 */
#include "UiFixture.h"

#include "engine/ui/Text.h"

namespace {

using engine::Rect;
using engine::ui::Text;

// The slack allows for rounding of up to half a unit on each side.
bool Inside(const Rect& inner, const Rect& outer, float slack = 0.5f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

class TextBoxTest : public uitest::UiFixture {
protected:
    Text* Box(const std::string& text, engine::Vector2 size, int fontSize = 40) {
        auto* go = engine::GameObject::Create("Box", canvasObject);
        auto& rt = engine::ui::RectTransform::Of(*go);
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.sizeDelta = size;
        auto* t = go->AddComponent<Text>();
        t->text = text;
        t->fontSize = fontSize;
        t->alignment = engine::ui::TextAnchor::MiddleCenter;
        return t;
    }
    Rect BoxRect(const Text& t) const { return t.rectTransform().CanvasPlacement().rect; }
};

TEST_F(TextBoxTest, LongTextWrapsAndThenShrinksIntoItsBox) {
    const std::string text = "Ask a grown-up to help you with this, then tap the green button to go on";
    Text* t = Box(text, {400, 120});
    EXPECT_TRUE(Inside(t->drawnRect(), BoxRect(*t)));
    EXPECT_LT(t->drawnFontSize(), 40) << "a box of 400 x 120 holds this only at a smaller size";
    EXPECT_GE(t->drawnFontSize(), t->minFontSize);
    // A roomy box keeps the size and only wraps.
    Text* roomy = Box(text, {900, 400});
    EXPECT_EQ(roomy->drawnFontSize(), 40);
    EXPECT_TRUE(Inside(roomy->drawnRect(), BoxRect(*roomy)));
    EXPECT_GT(roomy->preferredHeight(), 60.f) << "wrapped over several lines";
}

// A word longer than its box's width is drawn smaller rather than cut between its letters,
// though cut in two it would fit the height; Chinese still wraps between characters.
TEST_F(TextBoxTest, AWordTooLongForTheLineShrinksRatherThanBreaks) {
    Text* t = Box("Datenschutzerklärung", {410, 120});
    EXPECT_LT(t->drawnFontSize(), 40);
    EXPECT_TRUE(Inside(t->drawnRect(), BoxRect(*t)));
    EXPECT_LE(t->drawnRect().height, 60.f) << "on one line";
    // Fifteen characters of about 40 units want some 600, twice the width, so full size is
    // possible only over several lines.
    Text* chinese = Box("请让大人帮你完成这一步然后继续", {300, 200});
    EXPECT_EQ(chinese->drawnFontSize(), 40) << "wraps between characters at full size";
}

TEST_F(TextBoxTest, WithoutWrapOrShrinkTheTextRunsOver) {
    Text* t = Box("A line far too long for its little box", {200, 60});
    // Both must be off: wrapping would break the line, and shrinking would lower the size.
    t->wordWrap = false;
    t->shrinkToFit = false;
    EXPECT_FALSE(Inside(t->drawnRect(), BoxRect(*t)));
    EXPECT_EQ(t->drawnFontSize(), 40);
    EXPECT_GT(t->preferredWidth(), 200.f);
}

TEST_F(TextBoxTest, MarginsKeepTheTextAwayFromTheEdges) {
    Text* t = Box("Go", {300, 200});
    // Against the upper left corner the text moves by the full margin: 20 to the right and 30
    // down, which lowers yMax because y grows upwards.
    t->alignment = engine::ui::TextAnchor::UpperLeft;
    const Rect plain = t->drawnRect();
    t->marginTop = 30;
    t->marginLeft = 20;
    const Rect moved = t->drawnRect();
    EXPECT_NEAR(moved.x, plain.x + 20, 0.01f);
    EXPECT_NEAR(moved.yMax(), plain.yMax() - 30, 0.01f);
}

TEST_F(TextBoxTest, ATextWithoutWidthDoesNotWrap) {
    // A zero size sets no limit here: the text is neither wrapped nor shrunk, and is drawn at its
    // preferred width.
    Text* t = Box("Sized by its content", {0, 0});
    EXPECT_EQ(t->drawnFontSize(), 40);
    EXPECT_NEAR(t->drawnRect().width, t->preferredWidth(), 0.01f);
}

} // namespace
