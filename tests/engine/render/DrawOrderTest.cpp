/*
 * Checks that sprites are still drawn in the right order after something that decides the order
 * changes between frames. Each case is a list of changes. One world draws a frame before the first
 * change and after each one; a second world takes all the changes before its first frame, and the
 * final pictures must be equal. The second world has no earlier order to lean on, which makes it
 * the reference for the first.
 */
#include "support/EngineTest.h"

#include "RenderTestSupport.h"

#include "engine/core/ProjectSettings.h"
#include "engine/render/RenderSystem.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::render;

namespace {

// Four see-through squares over one another: the blended colour tells the drawing order.
// Only the last (the fourth) has a parent, which lies at z 0.
struct Stack {
    // Plain pointers into the world that built them: they are of no use once that world is reset,
    // so a new world needs a new Stack.
    std::vector<SpriteRenderer*> sprites;
    Transform* parent = nullptr;
};

Stack Build() {
    rendertest::MakeCamera();
    Stack s;
    // At half alpha the order shows in the result: over black, red then green gives (0.25, 0.5,
    // 0), while green then red gives (0.5, 0.25, 0).
    const Color colours[] = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.5f}, {1, 1, 1, 0.5f}};
    // The squares are one unit wide and 0.1 apart, so all four cover the world origin, which is
    // the pixel the test looks at.
    for (int i = 0; i < 4; ++i) s.sprites.push_back(rendertest::MakeSprite("s", {0.1f * float(i), 0, 0}, colours[i]));
    s.parent = &GameObject::Create("parent")->transform();
    s.sprites[3]->transform().SetParent(s.parent);
    return s;
}

using Change = std::function<void(Stack&)>;
struct OrderCase {
    const char* name;
    std::vector<Change> steps;  // a frame is drawn after each
};

const OrderCase kCases[] = {
    {"OrderInLayerRaised", {[](Stack& s) { s.sprites[0]->sortingOrder = 1; }}},
    {"SortingLayerChanged", {[](Stack& s) { s.sprites[3]->set_sortingLayerName("Background"); }}},
    {"DepthChanged", {[](Stack& s) { s.sprites[2]->transform().SetPosition({0.2f, 0, 5}); }}},
    {"ParentMovedAway", {[](Stack& s) { s.parent->SetPosition({0, 0, 3}); }}},
    {"ParentChanged",
     {[](Stack& s) {
         auto* far = &GameObject::Create("far")->transform();
         far->SetPosition({0, 0, 4});
         // Passing false keeps the local position, so the sprite takes on its new parent's z of 4
         // and moves behind the others.
         s.sprites[1]->transform().SetParent(far, false);
     }}},
    {"Deactivated", {[](Stack& s) { s.sprites[1]->gameObject().SetActive(false); }}},
    {"DisabledAndEnabledGoesLastAmongEquals",
     {[](Stack& s) { s.sprites[0]->set_enabled(false); }, [](Stack& s) { s.sprites[0]->set_enabled(true); }}},
    {"AddedOnTop", {[](Stack&) { rendertest::MakeSprite("new", {0.15f, 0, 0}, {1, 0, 1, 0.5f}); }}},
    {"AddedBehind", {[](Stack&) { rendertest::MakeSprite("new", {0.15f, 0, 0}, {1, 0, 1, 0.5f}, -1); }}},
    {"Destroyed", {[](Stack& s) { GameObject::DestroyImmediate(&s.sprites[2]->gameObject()); }}},
    // Equal keys again: the order they were added in, not the one they last drew in.
    {"TieBrokenByAddingOrderAfterAMove",
     {[](Stack& s) { s.sprites[0]->sortingOrder = 2; }, [](Stack& s) { s.sprites[0]->sortingOrder = 0; }}},
    {"TwoSwappedInOneFrame",
     {[](Stack& s) {
         // The first square goes to the top and the last to the bottom at once, so the order has
         // to be right after two keys move together.
         s.sprites[0]->sortingOrder = 3;
         s.sprites[3]->sortingOrder = -3;
     }}},
};

// Also used by a plain TEST_F below. That works as long as neither the fixture nor that test calls
// GetParam.
class DrawOrderTest : public testsupport::EngineTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = ProjectSettings::Get().sortingLayers;
        // Layers draw in the order listed, so a sprite moved to "Background" goes beneath those
        // left in "Default". The project's own list is put back in TearDown, so that later tests
        // do not see this one.
        ProjectSettings::Get().sortingLayers = {"Background", "Default"};
    }
    void TearDown() override {
        ProjectSettings::Get().sortingLayers = saved_;
        EngineTest::TearDown();
    }
    // Runs one game frame and draws it. A failed render gives an empty image, which callers must
    // rule out before reading pixels.
    platform::RgbaImage Frame() {
        Step();
        auto img = world->GetSubsystem<RenderSystem>().RenderToImage(480, 270);
        return img ? *img : platform::RgbaImage{};
    }
    std::vector<std::string> saved_;
};

// A world that drew a frame before each change draws what a world drawing its first frame
// after all of them draws.
TEST_P(DrawOrderTest, KeptOrderFollowsEachChange) {
    const OrderCase& c = GetParam();
    Stack s = Build();
    // Drawn before any change, so that there is already an order for the first change to disturb.
    std::vector<platform::RgbaImage> frames{Frame()};
    for (const Change& step : c.steps) {
        step(s);
        frames.push_back(Frame());
    }
    const platform::RgbaImage& last = frames.back();
    ASSERT_FALSE(last.pixels.empty());
    // A case whose last change had no visible effect would prove nothing, so the last two frames
    // must differ at the centre.
    EXPECT_NE(rendertest::PixelAt(last, 240, 135), rendertest::PixelAt(frames[frames.size() - 2], 240, 135))
        << "the last change shows";

    // Ends the old world before the new one is made; the assignment alone would have both alive
    // for a moment. The frames are copies and outlast it, but the pointers in s do not.
    world.reset();
    world = std::make_unique<World>();
    Stack fresh = Build();
    for (const Change& step : c.steps) step(fresh);
    const platform::RgbaImage first = Frame();
    ASSERT_EQ(first.pixels.size(), last.pixels.size());
    EXPECT_TRUE(first.pixels == last.pixels);
}

INSTANTIATE_TEST_SUITE_P(Changes, DrawOrderTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

} // namespace

namespace {

// Ordering renderers reads their layers, but only drawing one names a layer the project lacks.
TEST_F(DrawOrderTest, AnUnknownLayerIsReportedOnceItsSpriteIsDrawn) {
    Stack s = Build();
    // The view reaches about 8.9 units to each side, so at x 40 this sprite is ordered with the
    // others but not drawn.
    auto* away = rendertest::MakeSprite("away", {40, 0, 0}, {1, 1, 1, 1});
    away->set_sortingLayerName("Nowhere");
    Frame();
    EXPECT_EQ(log->Count("Sorting layer 'Nowhere'"), 0);
    away->transform().SetPosition({0, 0, 0});
    Frame();
    // A second frame with the sprite in view shows that the report is not repeated each frame.
    Frame();
    EXPECT_EQ(log->Count("Sorting layer 'Nowhere'"), 1);
}

} // namespace
