#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

union SDL_Event;

namespace engine::input {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions in screen pixels: origin at the bottom-left corner,
// y up, within Screen::width() x Screen::height().
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// The size of the screen in screen pixels: the logical 1920x1080 screen cameras draw on.
class Screen final {
public:
    static int width();
    static int height();
};

// Touches, the mouse as finger 0, and the back key (Escape or the Android back key), as of
// this frame's input phase. Raw input (SDL events, or the Inject calls of tests) queues up and
// takes effect at the next frame's input phase; a press and release within one frame are seen
// over two frames, so every press is "down this frame" exactly once. Main thread only.
class Input final : public Subsystem {
public:
    Input();
    ~Input() override;

    // The current World's input (created on first use).
    static Input& Get();

    // --- queries ---
    static int touchCount();
    // The touch at `index` (0 .. touchCount()-1); a default touch for a bad index.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // Button 0 is finger 0 (the mouse's left button, or the first finger).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static bool GetBackKey();
    static bool GetBackKeyDown();
    static bool GetBackKeyUp();

    // --- injection (tests, remote control): each takes effect from the next frame ---
    // Press at `p`, release one frame later.
    static void InjectTap(Vector2 p, int fingerId = 0);
    // Press at `p` and keep holding until InjectRelease.
    static void InjectHold(Vector2 p, int fingerId = 0);
    static void InjectRelease(int fingerId = 0);
    // Press at `from`, move in `frames` even steps to `to` (one per frame), release.
    static void InjectDrag(Vector2 from, Vector2 to, int frames, int fingerId = 0);
    // Back key down, up one frame later.
    static void InjectBackKey();

    // Feeds one SDL event (the App's event hook calls this).
    void HandleEvent(const SDL_Event& e);

    void BeginFrame() override;

private:
    enum class Raw { Down, Move, Up, Cancel, Hover, BackDown, BackUp, Barrier };
    struct RawEvent {
        Raw kind;
        int finger = 0;
        Vector2 position;
    };

    void Push(Raw kind, int finger = 0, Vector2 p = {}) { queue_.push_back({kind, finger, p}); }
    Touch* Find(int finger);
    bool Apply(const RawEvent& e);  // false: wait for the next frame
    int FingerFor(std::int64_t sdlFinger, bool create);

    std::deque<RawEvent> queue_;
    std::vector<Touch> touches_;
    Vector2 mouse_;
    bool backHeld_ = false, backDown_ = false, backUp_ = false;
    std::vector<std::pair<std::int64_t, int>> sdlFingers_;
};

} // namespace engine::input
