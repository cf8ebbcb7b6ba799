/*
 * Feeds the input system with injected gestures and raw SDL events and checks what a game reads in
 * each frame. Every test hands the input over first, then steps, then reads, since the state
 * changes in the input phase of a frame. The first touch and mouse button 0 mirror each other: a
 * tap presses the button, and a click shows up as a touch.
 */
#include <SDL.h>

#include "engine/input/Input.h"
#include "support/EngineTest.h"

namespace {

using engine::Vector2;
using engine::input::Input;
using engine::input::TouchPhase;

class InputTest : public testsupport::EngineTest {
protected:
    // What the game sees in each of `frames` frames.
    struct Seen {
        int count;
        bool down, held, up;
        TouchPhase phase;
    };
    // Samples right after each step, so entry i is what the game sees in frame i. The phase is
    // read even with no touch listed, so it means something only where count is above zero.
    std::vector<Seen> Run(int frames) {
        std::vector<Seen> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back({Input::touchCount(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                           Input::GetMouseButtonUp(0), Input::GetTouch(0).phase});
        }
        return out;
    }
};

TEST_F(InputTest, InjectedTapIsDownForExactlyOneFrameThenUp) {
    Input::Get();  // exists before the first frame, like in a running game
    Input::InjectTap({100, 200});
    EXPECT_EQ(Input::touchCount(), 0) << "injected input waits for the next input phase";
    auto seen = Run(4);
    EXPECT_TRUE(seen[0].down && seen[0].held && !seen[0].up);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    // The button is already not held in the frame that reports its release.
    EXPECT_TRUE(!seen[1].down && !seen[1].held && seen[1].up);
    EXPECT_EQ(seen[1].phase, TouchPhase::Ended);
    EXPECT_EQ(seen[1].count, 1) << "an ending touch is listed in the frame it ends";
    for (int i = 2; i < 4; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)].count, 0);
    int downs = 0;
    for (auto& s : seen) downs += s.down;
    EXPECT_EQ(downs, 1);
    // The position stays at the last touch after that touch has gone.
    EXPECT_EQ(Input::mousePosition(), (Vector2{100, 200}));
}

TEST_F(InputTest, HoldStaysUntilReleaseAndDragMovesEachFrame) {
    Input::Get();
    Input::InjectHold({10, 10});
    auto held = Run(3);
    EXPECT_TRUE(held[0].down);
    // By the third frame the unmoved touch is neither beginning nor moving.
    EXPECT_EQ(held[2].phase, TouchPhase::Stationary);
    EXPECT_TRUE(held[2].held && !held[2].down);
    Input::InjectRelease();
    auto released = Run(2);
    EXPECT_TRUE(released[0].up);
    EXPECT_EQ(released[1].count, 0);

    // Three moves take five frames: one to begin at the start, three of 30 / 3 = 10 pixels, and
    // one to release.
    Input::InjectDrag({0, 0}, {30, 0}, 3);
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    for (float x : {10.f, 20.f, 30.f}) {
        Step();
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, x);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.x, 10.f);
    }
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, SdlEventsFeedTouchesMouseAndBackKey) {
    Input& in = Input::Get();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 20;
    in.HandleEvent(e);
    e.type = SDL_MOUSEBUTTONUP;  // released within the same frame
    in.HandleEvent(e);
    SDL_Event synthetic = e;  // a mouse event SDL made up from a touch counts once, as the touch
    synthetic.type = SDL_MOUSEBUTTONDOWN;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    in.HandleEvent(synthetic);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    in.HandleEvent(key);
    key.type = SDL_KEYUP;
    in.HandleEvent(key);

    // Press and release came in together but show in successive frames, so a click shorter than a
    // frame still gives a down and then an up. The back key is held to the same rule.
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    // Screen pixels have y up from the bottom edge of the window.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{40, float(engine::input::Screen::height() - 20)}));
    EXPECT_TRUE(Input::GetBackKeyDown());
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetBackKeyDown());
    EXPECT_TRUE(Input::GetBackKeyUp());

    // Escape serves as the back key too, beside SDLK_AC_BACK.
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    in.HandleEvent(esc);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    in.HandleEvent(finger);
    Step();
    EXPECT_TRUE(Input::GetBackKeyDown());
    ASSERT_EQ(Input::touchCount(), 1);
    // The game sees a small id of the engine's own, not SDL's 77.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // SDL gives finger positions as fractions of the window with y down, so 0.25 from the top is
    // 0.75 from the bottom.
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 0.75f * float(engine::input::Screen::height()));
}

} // namespace
