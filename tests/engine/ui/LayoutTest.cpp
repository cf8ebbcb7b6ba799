/*
 * Checks where RectTransform places an element and which scale CanvasScaler picks, against numbers
 * worked out by hand. Placement cases set anchors, pivot, size and anchored position, then read
 * the rectangle back through CanvasPlacement with no frame stepped in between. Two further tests
 * cover a scaled parent and writes made through the plain transform. The scaler is tried alone,
 * without a canvas.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::RectTransform;

// sizeDelta is added to the span between the anchors, so with both anchors on one point it is the
// plain size. The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect expected;   // canvas units, bottom-left origin, inside a 400x200 parent at (100, 50)
};

using UiLayout = uitest::UiFixture;

class RectLayout : public uitest::UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheElementInItsParent) {
    const LayoutCase& c = GetParam();
    auto* parent = MakeImage("Parent", {300, 150}, {400, 200});
    auto* go = engine::GameObject::Create("Child", &parent->gameObject());
    auto& rt = RectTransform::Of(*go);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = c.sizeDelta;
    rt.set_anchoredPosition(c.anchored);
    Rect r = rt.CanvasPlacement().rect;
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// In OffsetStretch the anchors span x 200 to 400 and y 50 to 150, the size adds nothing, and the 5
// moves the left edge to 205. TopRightCorner starts at (500, 250), steps in by 10 each way and
// then back by the whole 40x20, to (450, 220).
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"CentreAnchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {280, 140, 40, 20}},
        LayoutCase{"BottomLeftPivot", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, {110, 55, 40, 20}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {40, 20}, {450, 220, 40, 20}},
        LayoutCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        LayoutCase{"StretchedWithInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 380, 160}},
        LayoutCase{"StretchedAcrossTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
        LayoutCase{"OffsetStretch", {0.25f, 0}, {0.75f, 0.5f}, {0, 0}, {5, 0}, {0, 0}, {205, 50, 200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayout, LocalScaleScalesAboutThePivotAndChildrenFollow) {
    auto* parent = MakeImage("Parent", {300, 150}, {400, 200});
    // Halved about its centre (300, 150), the parent covers 200 to 400 by 100 to 200.
    parent->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* child = MakeImage("Child", {0, 0}, {100, 100}, &parent->gameObject());
    auto& crt = child->rectTransform();
    crt.anchorMin = crt.anchorMax = {1, 1};
    crt.set_anchoredPosition({0, 0});
    EXPECT_EQ(parent->rectTransform().CanvasPlacement().rect, (Rect{200, 100, 200, 100}));
    // The child's centre sits on the parent's (scaled) top-right corner, at half size.
    EXPECT_EQ(crt.CanvasPlacement().rect, (Rect{375, 175, 50, 50}));
}

TEST_F(UiLayout, TransformPositionAndAnchoredPositionStayInStep) {
    auto* image = MakeImage("Box", {100, 100}, {50, 50});
    auto& rt = image->rectTransform();
    // The anchors sit at the canvas' bottom-left, its pivot at the centre (960, 540).
    EXPECT_EQ(image->transform().localPosition(), (engine::Vector3{-860, -440, 0}));
    // Local position zero is the canvas centre, so the 50x50 box starts 25 short of (960, 540)
    // each way.
    image->transform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(rt.anchoredPosition(), (Vector2{960, 540}));
    EXPECT_EQ(rt.CanvasPlacement().rect, (Rect{935, 515, 50, 50}));
}

struct ScalerCase {
    Vector2 screen;
    float match;
    float expected;
};

TEST(CanvasScalerTest, FitsTheReferenceResolutionByWidthOrHeight) {
    // The match blends the two ratios by powers: 960x1080 gives 0.5 and 1, and halfway is sqrt(0.5
    // * 1) = 0.7071, where a plain average would give 0.75.
    const ScalerCase cases[] = {
        {{1920, 1080}, 0, 1}, {{3840, 2160}, 0.5f, 2}, {{960, 1080}, 0, 0.5f}, {{960, 1080}, 1, 1},
        {{960, 1080}, 0.5f, 0.70710678f}, {{1920, 540}, 1, 0.5f},
    };
    engine::ui::CanvasScaler scaler;
    for (const auto& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.expected, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

} // namespace
