/*
 * Checks a camera's conversions between world, screen and viewport points, its size in pixels, and
 * which camera counts as the main one. The conversions are driven by a table: each row sets up the
 * same camera, and its points are then converted forwards and back. The last test feeds a touch
 * through the input system into the camera, so that both agree on the size and direction of the
 * screen.
 */
#include "support/EngineTest.h"

#include "RenderTestSupport.h"

#include "engine/input/Input.h"

using namespace engine;
using namespace engine::render;

namespace {

class CameraTest : public testsupport::EngineTest {};

// One camera set-up and the same point in three spaces. The z of both screen and viewport points
// is the distance in front of the camera: world z 2 seen from z -10 gives 12.
struct Conversion {
    const char* what;
    Rect viewport;
    Vector3 cameraAt;
    float size;
    Vector3 world;
    Vector3 screen;    // expected WorldToScreenPoint
    // Relative to the camera's own rect, not the whole screen: 0.5 across the right half is pixel
    // 960 + 0.5 * 960 = 1440.
    Vector3 viewportPoint;
};

// Screen: 1920x1080 from the bottom-left; size 5 shows 10 units of height.
const Conversion kConversions[] = {
    {"centre", {0, 0, 1, 1}, {0, 0, -10}, 5, {0, 0, 0}, {960, 540, 10}, {0.5f, 0.5f, 10}},
    {"top right corner", {0, 0, 1, 1}, {0, 0, -10}, 5, {5 * 16.f / 9.f, 5, 0}, {1920, 1080, 10}, {1, 1, 10}},
    {"moved camera", {0, 0, 1, 1}, {10, -2, -10}, 5, {10, 3, 0}, {960, 1080, 10}, {0.5f, 1, 10}},
    {"zoomed out", {0, 0, 1, 1}, {0, 0, -10}, 10, {0, -10, 0}, {960, 0, 10}, {0.5f, 0, 10}},
    {"right half viewport", {0.5f, 0, 0.5f, 1}, {0, 0, -10}, 5, {0, 0, 0}, {1440, 540, 10}, {0.5f, 0.5f, 10}},
    // Half-width viewport: aspect 8:9, so 5 * 8/9 units reach its right edge.
    {"right half, edge", {0.5f, 0, 0.5f, 1}, {0, 0, -10}, 5, {5 * 8.f / 9.f, 5, 0}, {1920, 1080, 10}, {1, 1, 10}},
    {"bottom quarter viewport", {0.25f, 0, 0.5f, 0.5f}, {0, 0, -10}, 5, {0, -5, 2}, {960, 0, 12}, {0.5f, 0, 12}},
};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.01f) << what;
    EXPECT_NEAR(a.y, b.y, 0.01f) << what;
    EXPECT_NEAR(a.z, b.z, 0.01f) << what;
}

TEST_F(CameraTest, ConversionsMatchTheTableAndInvert) {
    Camera* cam = rendertest::MakeCamera();
    for (const auto& c : kConversions) {
        // One camera serves all rows, so each row must set all three values or it would inherit
        // them from the row before.
        cam->rect = c.viewport;
        cam->orthographicSize = c.size;
        cam->transform().SetPosition(c.cameraAt);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.what);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewportPoint, c.what);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.what);
        ExpectNear(cam->ViewportToWorldPoint(c.viewportPoint), c.world, c.what);
        ExpectNear(cam->ViewportToScreenPoint(c.viewportPoint), c.screen, c.what);
    }
}

TEST_F(CameraTest, PixelSizeFollowsTheViewportAndOutsideRectsAreClamped) {
    Camera* cam = rendertest::MakeCamera();
    EXPECT_FLOAT_EQ(cam->pixelWidth(), 1920);
    EXPECT_FLOAT_EQ(cam->pixelHeight(), 1080);
    cam->rect = {0.5f, 0.5f, 0.25f, 0.5f};
    EXPECT_FLOAT_EQ(cam->pixelWidth(), 480);
    EXPECT_FLOAT_EQ(cam->pixelHeight(), 540);
    // The rect is cut at the screen's edges, not shifted: x 0.75..1.75 becomes 0.75..1 (480 pixels
    // from 1440), and y -0.5..0.5 becomes 0..0.5 (540 pixels from 0).
    cam->rect = {0.75f, -0.5f, 1, 1};
    EXPECT_EQ(cam->pixelRect(), (Rect{1440, 0, 480, 540}));
}

TEST_F(CameraTest, MainIsTheLiveTaggedCameraWithTheLowestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = rendertest::MakeCamera("A");
    Camera* b = rendertest::MakeCamera("B");
    auto* untagged = rendertest::MakeCamera("C");
    untagged->gameObject().set_tag("Untagged");
    // The lowest depth of the three, so only the missing tag keeps this camera from being chosen.
    untagged->depth = -5;
    a->depth = 2;
    b->depth = 1;
    EXPECT_EQ(Camera::main(), b);
    b->set_enabled(false);
    EXPECT_EQ(Camera::main(), a);
    b->depth = 2;
    b->set_enabled(true);
    EXPECT_EQ(Camera::main(), a);   // equal depths: the one enabled first
    b->set_enabled(false);
    // With b disabled and a destroyed, only the untagged camera is left, and that must not stand
    // in.
    GameObject::DestroyImmediate(&a->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

// Touch positions and camera conversions share one screen: the top-right corner of the
// screen is the top-right corner of a full-screen camera's view.
TEST_F(CameraTest, TouchesConvertToTheWorldTheCameraShows) {
    Camera* cam = rendertest::MakeCamera();
    cam->transform().SetPosition({3, 1, -10});
    const Vector2 corner{float(input::Screen::width()), float(input::Screen::height())};
    input::Input::InjectHold(corner);
    Step();
    ASSERT_EQ(input::Input::touchCount(), 1);
    Vector3 world = cam->ScreenToWorldPoint(input::Input::GetTouch(0).position);
    EXPECT_NEAR(world.x, 3 + 5 * 16.f / 9.f, 0.01f);
    EXPECT_NEAR(world.y, 6, 0.01f);
}

} // namespace
