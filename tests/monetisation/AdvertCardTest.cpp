// The advert stand-in's card in the shipped game, seen as a player sees it.
#include "support/EngineTest.h"

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/AdCardView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/progress/DataManager.h"
#include "localisation/LanguageController.h"

#include <cmath>
#include <memory>
#include <optional>

namespace {
using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::platform::Platform;
using engine::ui::AdCardView;

// The first start: the real app from its first scene with the shipped assets, on the
// headless clock, the network reachable.
class AdvertCardTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataManager::ResetForTests();
        Platform::SetNetwork(std::make_unique<engine::platform::FixedReachability>());
        engine::app::AppConfig config;
        config.firstScene = "Splash";
        config.assetsDir = GAME_ASSETS_DIR;
        config.dataDir = (dir / "data").string();
        config.headless = true;
        app = std::make_unique<engine::app::App>(config);
        ASSERT_TRUE(app->Boot());
    }
    void TearDown() override {
        app.reset();
        engine::Time::SetTimeScale(1);
        LanguageController::ResetForTests();
        DataManager::ResetForTests();
        EngineTest::TearDown();
    }

    // Runs frames until the card's close button is on screen (at most a minute of play).
    GameObject* WaitForCard() {
        for (int i = 0; i < 3600; ++i) {
            if (GameObject* close = GameObject::Find(AdCardView::kCloseButtonName)) return close;
            app->Step();
        }
        return nullptr;
    }
    // An object's rectangle in screen pixels (bottom-left origin, y up).
    static Rect OnScreen(GameObject& go) {
        auto& rt = engine::ui::RectTransform::Of(go);
        Rect r = rt.CanvasPlacement().rect;
        float s = go.GetComponentInParent<engine::ui::Canvas>()->scaleFactor();
        return {r.x * s, r.y * s, r.width * s, r.height * s};
    }
    static Vector2 Centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    // The drawn colour at a screen point (y up), from a headless screenshot.
    engine::Color Pixel(const engine::platform::RgbaImage& image, Vector2 p) const {
        const int x = int(p.x), y = image.height - 1 - int(p.y);
        const std::uint8_t* px = image.pixels.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
    }
    static bool Near(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    }
    std::optional<engine::platform::RgbaImage> Screenshot() {
        return app->world().GetSubsystem<engine::render::RenderSystem>().RenderToImage();
    }
    // Counts pixels of a colour in a screen rectangle (y up).
    int Count(const engine::platform::RgbaImage& image, Rect r, engine::Color c) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); y += 2)
            for (int x = int(r.x); x < int(r.xMax()); x += 2)
                if (Near(Pixel(image, {float(x), float(y)}), c)) ++n;
        return n;
    }

    std::unique_ptr<engine::app::App> app;
};

TEST_F(AdvertCardTest, FirstStartAdvertIsDrawnOverEverythingAndItsCloseButtonClosesIt) {
    GameObject* close = WaitForCard();
    ASSERT_NE(close, nullptr) << "no advert card on the first start";
    app->Step();

    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    const Vector2 corner{40, 40}, middle{960, 540};
    EXPECT_TRUE(Near(Pixel(*shot, corner), AdCardView::kBackdropColor));
    // The app name given in the first scene is written across the middle in white.
    GameObject* name = GameObject::Find(AdCardView::kAppNameName);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetComponent<engine::ui::Text>()->text, "Brackenfold");
    EXPECT_GT(Count(*shot, OnScreen(*name), engine::Color::white()), 100);

    const Rect button = OnScreen(*close);
    ASSERT_GT(button.width, 40);
    EXPECT_TRUE(Near(Pixel(*shot, {button.x + 6, button.y + 6}), AdCardView::kCloseColor));
    auto& events = engine::ui::EventSystem::current();
    EXPECT_EQ(events.RaycastUi(Centre(button)), close);
    // Everywhere else the card takes the pointer: nothing beneath can be tapped.
    for (Vector2 p : {corner, middle, Vector2{1880, 40}, Vector2{40, 1040}})
        EXPECT_EQ(events.RaycastUi(p), &close->transform().parent()->gameObject());

    engine::input::Input::InjectTap(Centre(button));
    for (int i = 0; i < 3; ++i) app->Step();
    EXPECT_EQ(GameObject::Find(AdCardView::kRootName), nullptr);
    EXPECT_EQ(log->Count(" Closed"), 1);
    shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_FALSE(Near(Pixel(*shot, middle), AdCardView::kBackdropColor));
    EXPECT_NE(events.RaycastUi(Centre(button)), close);
}

TEST_F(AdvertCardTest, UntouchedCardGoesByItselfAfterItsFewSeconds) {
    ASSERT_NE(WaitForCard(), nullptr);
    const double shown = engine::Time::unscaledTime();
    while (GameObject::Find(AdCardView::kRootName) && engine::Time::unscaledTime() - shown < 30) app->Step();
    EXPECT_EQ(GameObject::Find(AdCardView::kRootName), nullptr);
    EXPECT_NEAR(engine::Time::unscaledTime() - shown, 5.0, 0.2);
    EXPECT_EQ(log->Count(" Ended"), 1);
}

} // namespace
