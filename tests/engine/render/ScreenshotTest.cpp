#include "support/EngineTest.h"

#include "RenderTestSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"

#include <fstream>

using namespace engine;
using namespace engine::render;
using rendertest::PixelAt;
using rendertest::Rgba;

namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
constexpr Rgba kRedPx{255, 0, 0, 255}, kGreenPx{0, 255, 0, 255}, kBluePx{0, 0, 255, 255}, kBlackPx{0, 0, 0, 255};

// Frames are drawn at 480x270: a quarter of the reference screen, so with orthographic size
// 5 one world unit is 27 pixels and the world origin is pixel (240, 135).
class ScreenshotTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = ProjectSettings::Get().sortingLayers;
        ProjectSettings::Get().sortingLayers = {"Background", "Default", "Foreground"};
    }
    void TearDown() override {
        ProjectSettings::Get().sortingLayers = saved_;
        EngineTest::TearDown();
    }
    platform::RgbaImage Frame() {
        auto img = world->GetSubsystem<RenderSystem>().RenderToImage(480, 270);
        EXPECT_TRUE(img.has_value());
        return img ? *img : platform::RgbaImage{};
    }
    std::vector<std::string> saved_;
};

TEST_F(ScreenshotTest, SpritesLandWhereTheCameraSaysAndOverlapsFollowSorting) {
    rendertest::MakeCamera();
    rendertest::MakeSprite("red", {0, 0, 0}, kRed);
    // Same layer, higher order: on top of red where they overlap (x 0.5..1 world).
    auto* green = rendertest::MakeSprite("green", {1, 0, 0}, kGreen, 1);
    // A later layer beats any order of an earlier one.
    auto* blue = rendertest::MakeSprite("blue", {-1, 0, 0}, kBlue, -100);
    blue->set_sortingLayerName("Foreground");
    // Behind everything by layer despite its order.
    auto* back = rendertest::MakeSprite("back", {0, 2, 0}, kGreen, 100);
    back->set_sortingLayerName("Background");
    rendertest::MakeSprite("front of back", {0, 2.5f, 0}, kRed, -5);
    Step();
    auto img = Frame();
    ASSERT_EQ(img.width, 480);
    EXPECT_EQ(PixelAt(img, 240, 135), kRedPx);          // red alone at the centre (x 0 .. 0.5 units)
    EXPECT_EQ(PixelAt(img, 240 + 20, 135), kGreenPx);   // x 0.74: green over red
    EXPECT_EQ(PixelAt(img, 240 + 35, 135), kGreenPx);   // x 1.3: green only
    EXPECT_EQ(PixelAt(img, 240 - 20, 135), kBluePx);    // x -0.74: blue layer over red
    EXPECT_EQ(PixelAt(img, 240, 135 - 60), kRedPx);     // y 2.2: red in Default over Background green
    EXPECT_EQ(PixelAt(img, 240, 135 - 45), kGreenPx);   // y 1.67: only the background sprite
    EXPECT_EQ(PixelAt(img, 10, 10), kBlackPx);           // the camera's background
    // Green moved over red's right half, then sent behind it: each frame in its own order.
    green->transform().SetPosition({0.3f, 0, 0});
    Step();
    img = Frame();
    EXPECT_EQ(PixelAt(img, 240 + 3, 135), kGreenPx);   // x 0.11
    green->sortingOrder = -1;
    Step();
    img = Frame();
    EXPECT_EQ(PixelAt(img, 240 + 3, 135), kRedPx);
    EXPECT_EQ(PixelAt(img, 240 + 20, 135), kGreenPx);  // x 0.74: green alone
    EXPECT_EQ(PixelAt(img, 240, 135 - 60), kRedPx);
}

TEST_F(ScreenshotTest, ScaleFlipTintAndDepthSorting) {
    rendertest::MakeCamera();
    // Left half red, right half blue picture; flipped it shows blue on the left.
    auto* r = rendertest::MakeSprite("pic", {0, 0, 0}, Color::white());
    r->sprite = rendertest::HalvesPicture();
    r->flipX = true;
    r->transform().SetLocalScale({2, 1, 1});   // 4 x 1 units
    // Farther (higher z) draws first, so the near white sprite covers it.
    auto* far = rendertest::MakeSprite("far", {3, 2, 5}, kRed);
    auto* near = rendertest::MakeSprite("near", {3, 2, 1}, Color::white());
    near->set_materialColor({0, 1, 0, 1});
    (void)far;
    // A flip mirrors about the pivot: a left-edge pivot then reaches to the left.
    auto* flag = rendertest::MakeSprite("flag", {-6, -3, 0}, kRed);
    flag->sprite->pivot = {0, 0.5f};
    flag->flipX = true;
    Step();
    auto img = Frame();
    EXPECT_EQ(PixelAt(img, 240 - 162 - 13, 135 + 81), kRedPx);   // x -6.5
    EXPECT_EQ(PixelAt(img, 240 - 162 + 13, 135 + 81), kBlackPx);  // x -5.5
    EXPECT_EQ(PixelAt(img, 240 - 40, 135), kBluePx);   // x -1.5 of a flipped picture
    EXPECT_EQ(PixelAt(img, 240 + 40, 135), kRedPx);
    EXPECT_EQ(PixelAt(img, 240 + 81, 135 - 54), kGreenPx);  // near, white tinted green by its material
}

TEST_F(ScreenshotTest, SlicedSpritesKeepTheirBorders) {
    rendertest::MakeCamera();
    // 30x30 at 10 pixels a unit: a red ring 10 pixels (one unit) wide round a green middle.
    platform::RgbaImage pic;
    pic.width = pic.height = 30;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool ring = x < 10 || x >= 20 || y < 10 || y >= 20;
            std::uint8_t px[4] = {std::uint8_t(ring ? 255 : 0), std::uint8_t(ring ? 0 : 255), 0, 255};
            pic.pixels.insert(pic.pixels.end(), px, px + 4);
        }
    auto* r = rendertest::MakeSprite("panel", {0, 0, 0}, Color::white());
    r->sprite = Sprite::FromPixels(pic, 10);
    r->sprite->border = {10, 10, 10, 10};
    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {6, 3};   // x -3..3, y -1.5..1.5; 27 pixels a unit
    Step();
    auto img = Frame();
    EXPECT_EQ(PixelAt(img, 240 - 81 + 10, 135), kRedPx);     // inside the one-unit left border
    EXPECT_EQ(PixelAt(img, 240 - 81 + 40, 135), kGreenPx);   // past it (a plain stretch keeps red here)
    EXPECT_EQ(PixelAt(img, 240, 135 - 40 + 10), kRedPx);     // top border
    EXPECT_EQ(PixelAt(img, 240, 135), kGreenPx);
    EXPECT_EQ(PixelAt(img, 240 - 81 - 3, 135), kBlackPx);
}

TEST_F(ScreenshotTest, ViewportRectsAndDepthOrderCameras) {
    Camera* main = rendertest::MakeCamera();
    main->backgroundColor = kBlue;
    Camera* inset = rendertest::MakeCamera("Inset");
    inset->gameObject().set_tag("Untagged");
    inset->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    inset->backgroundColor = kRed;
    inset->depth = 1;
    inset->cullingMask = 0;   // draws no layer: only its background
    rendertest::MakeSprite("green", {0, 0, 0}, kGreen);
    Step();
    auto img = Frame();
    EXPECT_EQ(PixelAt(img, 240, 135), kGreenPx);
    EXPECT_EQ(PixelAt(img, 20, 20), kBluePx);
    EXPECT_EQ(PixelAt(img, 470, 10), kRedPx);   // top-right quarter of the screen
    EXPECT_EQ(PixelAt(img, 350, 10), kBluePx);
}

TEST_F(ScreenshotTest, OverlaysDrawAfterCamerasAndLinesDraw) {
    rendertest::MakeCamera();
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->positions = {{-4, -3, 0}, {4, -3, 0}};
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = kRed;
    auto& rs = world->GetSubsystem<RenderSystem>();
    int id = rs.AddOverlay(0, [](DrawList& list) {
        list.AddFill({}, {0, 0, 100, 100}, {0, 1, 0, 1});
        const Rect clip{1000, 0, 200, 200};
        list.AddClip({}, &clip);
        list.AddFill({}, {800, 0, 1120, 1080}, {0, 0, 1, 1});
        const Rect nothing{1500, 500, 0, 100};
        list.AddClip({}, &nothing);   // an empty clip hides, it does not lift the limit
        list.AddFill({}, {0, 0, 1920, 1080}, {1, 1, 1, 1});
        list.AddClip({}, nullptr);
    });
    Step();
    auto img = Frame();
    EXPECT_EQ(PixelAt(img, 240, 135 + 81), kRedPx);   // y -3 units
    EXPECT_EQ(PixelAt(img, 10, 10), kGreenPx);        // 100 reference pixels = 25 here
    EXPECT_EQ(PixelAt(img, 260, 20), kBluePx);        // inside the clip (x 1040, y 80)
    EXPECT_EQ(PixelAt(img, 240, 100), kBlackPx);      // the fill outside it
    rs.RemoveOverlay(id);
    EXPECT_EQ(PixelAt(Frame(), 10, 10), kBlackPx);
}

TEST_F(ScreenshotTest, ScreenshotFileIsAReadablePngOfTheFrame) {
    rendertest::MakeCamera()->backgroundColor = kGreen;
    Step();
    auto file = dir / "shot.png";
    ASSERT_TRUE(world->GetSubsystem<RenderSystem>().SaveScreenshot(file, 192, 108));
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto img = platform::DecodePng(bytes);
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 192);
    EXPECT_EQ(PixelAt(*img, 100, 50), kGreenPx);
    EXPECT_FALSE(world->GetSubsystem<RenderSystem>().SaveScreenshot(dir / "missing" / "x.png", 8, 8));
}

// Letterboxing: a 4:3 frame keeps 16:9 with black bars above and below.
TEST_F(ScreenshotTest, OtherShapesAreLetterboxed) {
    rendertest::MakeCamera()->backgroundColor = kGreen;
    Step();
    auto img = world->GetSubsystem<RenderSystem>().RenderToImage(400, 300);
    ASSERT_TRUE(img);
    EXPECT_EQ(PixelAt(*img, 200, 5), kBlackPx);
    EXPECT_EQ(PixelAt(*img, 200, 150), kGreenPx);
}

class SpriteAssetTest : public testsupport::EngineTest {
protected:
    void WritePng(const std::string& path, int w, int h) {
        platform::RgbaImage img;
        img.width = w;
        img.height = h;
        img.pixels.assign(size_t(w) * size_t(h) * 4, 200);
        auto bytes = platform::EncodePng(img);
        ASSERT_TRUE(bytes);
        auto p = dir / "assets" / "Resources" / (path + ".png");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary).write(bytes->data(), std::streamsize(bytes->size()));
    }
};

TEST_F(SpriteAssetTest, SlicingDataIsReadAndDefaultsStandIn) {
    WritePng("pics/plain", 50, 20);
    WritePng("pics/sheet", 128, 64);
    WriteResource("pics/sheet.json", R"({"pixelsPerUnit": 64, "pivot": [0.5, 0.0], "border": [1, 2, 3, 4], "fps": 12,
        "frames": [{"x": 0, "y": 0, "w": 64, "h": 64}, {"x": 64, "y": 0, "w": 64, "h": 64}]})");
    WritePng("pics/bad", 10, 10);
    WriteResource("pics/bad.json", R"({"pixelsPerUnit": -3, "frames": [{"x": 5, "y": 0, "w": 64, "h": 64}]})");
    WriteResource("pics/broken.png", "not a png");

    auto plain = assets::Resources::Load<Sprite>("pics/plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(plain->size(), (Vector2{0.5f, 0.2f}));

    auto sheet = assets::Resources::Load<Sprite>("pics/sheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->pivot, (Vector2{0.5f, 0.f}));
    EXPECT_EQ(sheet->border, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(sheet->fps, 12);
    ASSERT_EQ(sheet->frames.size(), 2u);
    EXPECT_EQ(sheet->Frame(3).rect, (Rect{64, 0, 64, 64}));
    EXPECT_EQ(sheet->size(), (Vector2{1, 1}));

    auto bad = assets::Resources::Load<Sprite>("pics/bad");
    ASSERT_TRUE(bad);
    EXPECT_FLOAT_EQ(bad->pixelsPerUnit, 100);
    EXPECT_TRUE(bad->frames.empty());
    EXPECT_EQ(assets::Resources::Load<Sprite>("pics/broken"), nullptr);
    EXPECT_FALSE(log->Lines().empty());
}

TEST_F(SpriteAssetTest, ScenesNameSpritesAndSortingLayersByPath) {
    WritePng("pics/plain", 10, 10);
    WriteScene("Pics", {{"objects", {
        {{"name", "cam"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 3}, {"rect", {0, 0, 0.5, 1}}}}}},
        {{"name", "pic"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", "pics/plain"}, {"color", "#FF000080"},
            {"sortingLayerName", "Default"}, {"sortingOrder", 4}, {"flipX", true}}}}},
    }}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("Pics"));
    Step();
    auto* r = GameObject::Find("pic")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(r && r->sprite);
    EXPECT_EQ(r->sortingOrder, 4);
    EXPECT_TRUE(r->flipX);
    EXPECT_NEAR(r->color.a, 0.5f, 0.01f);
    ASSERT_TRUE(Camera::main());
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 3);
    EXPECT_FLOAT_EQ(Camera::main()->pixelWidth(), 960);
}

} // namespace
