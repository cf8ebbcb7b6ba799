/*
 * Drives scrolling and text entry through injected input and checks the state after a number of
 * frames. Scroll tests drag, flick or set the position of a tall content and read its anchored y,
 * which runs from 0 at the top to 800 at the end. Input field tests queue text events, step a
 * frame, and compare the kept text and the callbacks. Text reaches a field only while it is
 * focused, so a tap comes first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Raycasters.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vector2;
using engine::input::Input;
using namespace engine::ui;

// A 400x400 view at (300..700, 300..700) over content 400 wide and 1200 high, its top at the
// view's top (vertical scrolling only).
class ScrollView : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* view = MakeImage("View", {500, 500}, {400, 400});
        view->gameObject().AddComponent<RectMask2D>();
        auto* content = engine::GameObject::Create("Content", &view->gameObject());
        auto& rt = RectTransform::Of(*content);
        // Anchored to the view's top edge with the pivot at its own top, the content sits at y = 0
        // when unscrolled. Its width is 400 + 0, and the scroll range is 1200 - 400 = 800.
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {0, 1200};
        rt.set_anchoredPosition({0, 0});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = &rt;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 p) { values.push_back(p.y); });
        contentRect = &rt;
    }
    float y() const { return contentRect->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* contentRect = nullptr;
    std::vector<float> values;
};

TEST_F(ScrollView, DragMovesTheContentWithTheFinger) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    Input::InjectDrag({500, 400}, {500, 600}, 10);
    Step(5);
    EXPECT_TRUE(scroll->dragging());
    Step(6);
    // The drag begins past the threshold (the first 20-pixel step); from there the content
    // follows the finger 1:1.
    EXPECT_NEAR(y(), 180, 0.5f);
    EXPECT_FALSE(values.empty());
    // At y = 180 the position is 1 - 180 / 800 = 0.775; 1 is the top and 0 the end.
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollView, AFlickGlidesOnAndSlowsDown) {
    // The same 200 pixels as the plain drag but in four steps, so the content still has speed when
    // the finger lifts.
    Input::InjectDrag({500, 350}, {500, 550}, 4);
    Step(6);
    const float released = y();
    ASSERT_GT(scroll->velocity.y, 100);
    Step(10);
    const float later = y();
    EXPECT_GT(later, released);
    const float v1 = scroll->velocity.y;
    Step(30);
    EXPECT_LT(scroll->velocity.y, v1);
    Step(600);
    // Exactly zero, so the glide has to be stopped outright and not just fade towards zero.
    EXPECT_EQ(scroll->velocity.y, 0);
    // Never beyond the content's end once it has settled.
    EXPECT_LE(y(), 800 + 0.5f);
}

TEST_F(ScrollView, PullingPastTheEdgeSpringsBack) {
    // Pulls down by 200 pixels from the top position, where there is no more content to bring in.
    Input::InjectDrag({500, 600}, {500, 400}, 10);
    Step(12);
    EXPECT_LT(y(), 0);       // elastic: pulled below the top edge
    EXPECT_GT(y(), -200);    // but less than the finger moved
    Step(120);
    EXPECT_NEAR(y(), 0, 0.5f);
}

// Setting the position from code moves the content without a frame and also tells the listeners: 0
// gives y = 800 and 0.5 gives 400.
TEST_F(ScrollView, NormalisedPositionMovesTheContent) {
    scroll->set_verticalNormalizedPosition(0);
    EXPECT_NEAR(y(), 800, 1e-3);
    scroll->set_verticalNormalizedPosition(0.5f);
    EXPECT_NEAR(y(), 400, 1e-3);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.5f, 1e-4);
}

TEST_F(ScrollView, AButtonInsideDoesNotClickWhenTheContentIsDragged) {
    int clicks = 0;
    auto* image = MakeImage("Item", {0, -100}, {300, 100}, &contentRect->gameObject());
    // MakeImage anchors to the bottom-left, so the anchors go to the top centre and the position
    // is set again. The item then hangs 100 below the view's top at 700, centred on (500, 600),
    // where the tap lands.
    image->rectTransform().anchorMin = image->rectTransform().anchorMax = {0.5f, 1};
    image->rectTransform().set_anchoredPosition({0, -100});
    auto* b = image->gameObject().AddComponent<Button>();
    b->onClick.AddListener([&] { ++clicks; });
    Tap({500, 600});
    EXPECT_EQ(clicks, 1);
    // The item moves up with the content, so the finger lifts over the button it pressed; only the
    // drag can hold back the click.
    Input::InjectDrag({500, 600}, {500, 650}, 5);
    Step(8);
    EXPECT_EQ(clicks, 1);
}

// A limit of 0 means none. Limits count characters, not bytes: the last case enters four two-byte
// characters and keeps three.
struct InputCase {
    const char* name;
    InputContentType type;
    int limit;
    const char* typed;
    const char* expected;
};

class InputFieldFilter : public uitest::UiFixture, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputFieldFilter, KeepsWhatTheContentTypeAndLimitAllow) {
    const InputCase& c = GetParam();
    auto* field = MakeImage("Field", {500, 500}, {300, 80})->gameObject().AddComponent<InputField>();
    field->contentType = c.type;
    field->characterLimit = c.limit;
    // Set by code...
    field->set_text(c.typed);
    EXPECT_EQ(field->text(), c.expected);
    // ...and typed after a tap, one piece at a time.
    field->set_text("");
    Tap({500, 500});
    ASSERT_TRUE(field->isFocused());
    std::string typed = c.typed;
    // Pieces of two bytes keep the two-byte characters whole, and substr shortens the last piece
    // when the length is odd. "-12-3" arrives as "-1", "2-" and "3", so the second minus must be
    // dropped from within a piece.
    for (size_t i = 0; i < typed.size(); i += 2) events().InjectText({TextInputEvent::Kind::Text, typed.substr(i, 2)});
    Step();
    EXPECT_EQ(field->text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, InputFieldFilter,
                         ::testing::Values(InputCase{"YearDigits", InputContentType::IntegerNumber, 4, "1987", "1987"},
                                           InputCase{"LettersDropped", InputContentType::IntegerNumber, 4, "19a8x7", "1987"},
                                           InputCase{"LimitCuts", InputContentType::IntegerNumber, 4, "198765", "1987"},
                                           InputCase{"LeadingMinusOnly", InputContentType::IntegerNumber, 0, "-12-3", "-123"},
                                           InputCase{"StandardKeepsAll", InputContentType::Standard, 0, "ab 12", "ab 12"},
                                           InputCase{"LimitCountsCharacters", InputContentType::Standard, 3,
                                                     "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"}),
                         [](const auto& info) { return std::string(info.param.name); });

using InputFieldEdit = uitest::UiFixture;

TEST_F(InputFieldEdit, EnterOrTappingElsewhereEndsTheEdit) {
    auto* field = MakeImage("Field", {500, 500}, {300, 80})->gameObject().AddComponent<InputField>();
    auto* label = MakeImage("Label", {500, 500}, {300, 80});
    // The label lies over the field, so neither its image nor its text may take the tap meant for
    // the field.
    label->raycastTarget = false;
    auto* text = label->gameObject().AddComponent<Text>();
    text->raycastTarget = false;
    field->textComponent = text;
    std::vector<std::string> ended, changed, submitted;
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    field->onSubmit.AddListener([&](std::string s) { submitted.push_back(s); });
    field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    Tap({500, 500});
    // The four events wait for the one Step and are handled in this order: 20, then 2011, then the
    // backspace to 201, then the submit, which raises both onSubmit and onEndEdit.
    events().InjectText({TextInputEvent::Kind::Text, "20"});
    events().InjectText({TextInputEvent::Kind::Text, "11"});
    events().InjectText({TextInputEvent::Kind::Backspace, {}});
    events().InjectText({TextInputEvent::Kind::Submit, {}});
    Step();
    EXPECT_EQ(changed, (std::vector<std::string>{"20", "2011", "201"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"201"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"201"}));
    EXPECT_EQ(text->text, "201");
    EXPECT_FALSE(field->isFocused());

    Tap({500, 500});
    Tap({100, 100});   // nothing there: the selection goes, the edit ends unsubmitted
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(submitted.size(), 1u);
    // With the focus gone this text has no field to go to, so 201 stays.
    events().InjectText({TextInputEvent::Kind::Text, "5"});
    Step();
    EXPECT_EQ(field->text(), "201");
}

} // namespace
