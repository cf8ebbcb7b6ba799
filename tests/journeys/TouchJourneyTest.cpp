// The game in a window whose screen is touched: SDL's finger events, letterboxed to the
// window's shape, reach the buttons where they are drawn and make the hero jump, but not
// when they land on a button.
#include "tests/journeys/JourneyDriver.h"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "engine/app/App.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"

namespace journey {
namespace {

class TouchJourney : public JourneyTest {
protected:
    // A window of 4:3 on a 16:9 game: bars above and below the picture.
    void BootInAWindow(const std::string& scene) {
        engine::app::AppConfig config = GameConfig();
        config.headless = false;
        config.scene = scene;
        config.width = 640;
        config.height = 480;
        // SDL's window-less video driver, whatever display the tests run beside
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        app = std::make_unique<engine::app::App>(config);
        ASSERT_FALSE(app->headless()) << "no window could be opened";
        ASSERT_TRUE(app->Boot());
    }

    // A finger laid on the touch screen at a screen point (pixels of the game's picture, y up)
    // and lifted a frame later, as SDL reports it: over the whole window, from 0 to 1, y down.
    void FingerTapAt(engine::Vector2 at, int framesAfter = 3) {
        int w = 0, h = 0;
        SDL_GetWindowSize(app->window(), &w, &h);
        const float sw = float(engine::render::RenderSystem::kScreenWidth);
        const float sh = float(engine::render::RenderSystem::kScreenHeight);
        const float scale = std::min(float(w) / sw, float(h) / sh);
        const float left = (float(w) - sw * scale) / 2, top = (float(h) - sh * scale) / 2;
        SDL_Event e{};
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = ++finger;
        e.tfinger.windowID = SDL_GetWindowID(app->window());
        e.tfinger.x = (left + at.x * scale) / float(w);
        e.tfinger.y = (top + (sh - at.y) * scale) / float(h);
        e.tfinger.pressure = 1;
        // SDL's renderer maps a pushed event onto its picture in place: each push gets a copy
        SDL_Event down = e, up = e;
        down.type = SDL_FINGERDOWN;
        up.type = SDL_FINGERUP;
        SDL_PushEvent(&down);
        Frames(1);
        SDL_PushEvent(&up);
        Frames(framesAfter);
    }

    ::testing::AssertionResult FingerTap(const std::string& name, int framesAfter = 3) {
        auto reach = Reachable(name);
        if (!reach) return reach;
        const engine::Rect r = *ScreenRect(*Drawn(name));
        FingerTapAt({r.x + r.width / 2, r.y + r.height / 2}, framesAfter);
        return ::testing::AssertionSuccess();
    }

    // Runs frames for that long in game time, calling `each` after every frame.
    void RunFor(double seconds, const std::function<void()>& each = {}) {
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) {
            Frames(1);
            if (each) each();
        }
    }

    void TearDown() override {
        JourneyTest::TearDown();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    SDL_FingerID finger = 0;
};

TEST_F(TouchJourney, FingersPauseAndResumeALevelAndMakeTheHeroJump) {
    BootInAWindow("level_swiftail_02");
    if (HasFatalFailure()) return;
    // a window runs on the real clock
    RunFor(1.0);
    engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
    ASSERT_NE(hero, nullptr);
    auto* body = hero->GetComponent<engine::physics::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // the highest the hero comes in 0.4 s of play, above where it stands now
    auto rise = [&] {
        const float from = hero->transform().position().y;
        float highest = from;
        RunFor(0.4, [&] { highest = std::max(highest, hero->transform().position().y); });
        return highest - from;
    };
    auto stand = [&] { return RunUntil([&] { return std::abs(body->velocity().y) < 0.01f; }, 100000); };

    // standing, the pause button pauses and resumes; the taps on it are no jumps
    ASSERT_TRUE(stand()) << "the hero never stood";
    ASSERT_TRUE(FingerTap("PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Drawn("HomeButton"));
    ASSERT_TRUE(FingerTap("PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(Drawn("HomeButton"));
    EXPECT_LT(rise(), 0.3f) << "a tap on the pause button made the hero jump";

    // on the ground, a tap in the middle of the screen lifts the hero off it
    ASSERT_TRUE(stand()) << "the hero never stood";
    FingerTapAt({960, 540}, 0);
    EXPECT_GT(rise(), 0.5f) << "the hero did not jump";
}

} // namespace
} // namespace journey
