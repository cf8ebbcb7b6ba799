/*
 * Turns raw input into the touches, mouse position and back key state that game code polls. SDL
 * events and the Inject calls only append to one queue; BeginFrame drains it and hands the entries
 * to Apply, which changes the state the queries read. Apply refuses an entry that would hide an
 * earlier transition from the game, and BeginFrame keeps it for the next frame. A Barrier entry
 * ends a frame's share of the queue, which spreads a drag over several frames.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/app/App.h"
#include "engine/render/RenderSystem.h"

namespace engine::input {

namespace {

// The App that already has the event hook. It outlives each Input, so one made for a later World
// does not hook again and feed every event twice.
app::App* g_hooked = nullptr;

// Screen pixels are the renderer's logical screen, letterboxed in the window; with a
// logical size set SDL reports mouse positions in its pixels and fingers over its area.
Vector2 WindowSize() {
    return {float(render::RenderSystem::kScreenWidth), float(render::RenderSystem::kScreenHeight)};
}

} // namespace

int Screen::width() { return static_cast<int>(WindowSize().x); }
int Screen::height() { return static_cast<int>(WindowSize().y); }

Input::Input() {
    // The window's events reach the input of whichever World is current when they arrive.
    app::App* a = app::App::Current();
    if (a && a->window() && g_hooked != a) {
        g_hooked = a;
        // The hook captures nothing and looks up the World per event, so it does not depend on
        // this Input staying alive.
        a->AddEventHook([](const SDL_Event& e) {
            if (World::HasCurrent()) World::Current().GetSubsystem<Input>().HandleEvent(e);
        });
    }
}

Input::~Input() = default;

Input& Input::Get() { return World::Current().GetSubsystem<Input>(); }

// ---------------------------------------------------------------- queries

int Input::touchCount() { return static_cast<int>(Get().touches_.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = Get().touches_;
    if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Get().touches_; }

// True from the Began frame up to, but not including, the frame where GetMouseButtonUp is true: an
// ended touch stays listed for that one frame.
bool Input::GetMouseButton(int button) {
    const Touch* t = Get().Find(button);
    return t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled;
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* t = Get().Find(button);
    return t && t->phase == TouchPhase::Began;
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* t = Get().Find(button);
    return t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
}

Vector2 Input::mousePosition() { return Get().mouse_; }
bool Input::GetBackKey() { return Get().backHeld_; }
bool Input::GetBackKeyDown() { return Get().backDown_; }
bool Input::GetBackKeyUp() { return Get().backUp_; }

// ---------------------------------------------------------------- injection

void Input::InjectTap(Vector2 p, int fingerId) {
    Input& in = Get();
    in.Push(Raw::Down, fingerId, p);
    // Apply will not lift a touch that is still in Began, so this entry waits a frame even when
    // both are drained together.
    in.Push(Raw::Up, fingerId, p);
}

void Input::InjectHold(Vector2 p, int fingerId) { Get().Push(Raw::Down, fingerId, p); }

void Input::InjectRelease(int fingerId) {
    Input& in = Get();
    // Lift where the finger will be by then.
    Vector2 at = in.mouse_;
    if (const Touch* t = in.Find(fingerId)) at = t->position;
    for (const RawEvent& q : in.queue_)
        if (q.finger == fingerId && q.kind != Raw::Barrier && q.kind != Raw::Hover) at = q.position;
    in.Push(Raw::Up, fingerId, at);
}

void Input::InjectDrag(Vector2 from, Vector2 to, int frames, int fingerId) {
    Input& in = Get();
    frames = std::max(frames, 1);
    in.Push(Raw::Down, fingerId, from);
    // Each barrier stops BeginFrame, so one move is taken per frame. From x = 0 to x = 100 with
    // frames = 2, the press is at 0, the moves land at 50 and 100 in the next two frames, and the
    // release comes in the fourth.
    for (int i = 1; i <= frames; ++i) {
        in.Push(Raw::Barrier);
        in.Push(Raw::Move, fingerId, Vector2::Lerp(from, to, float(i) / float(frames)));
    }
    in.Push(Raw::Barrier);
    in.Push(Raw::Up, fingerId, to);
}

void Input::InjectBackKey() {
    Input& in = Get();
    in.Push(Raw::BackDown);
    in.Push(Raw::BackUp);
}

// ---------------------------------------------------------------- frame

Touch* Input::Find(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Touches that ended last frame have been seen for a whole frame. They must go before the
    // queue is drained, because Apply refuses a new press while the old touch is listed.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    backDown_ = backUp_ = false;
    // Events of a finger (or of the back key) that must wait for the next frame hold back the
    // later ones of the same channel only.
    // Both stay empty, and so unallocated, in a frame where every event is taken.
    std::vector<RawEvent> rest;
    std::vector<int> blocked;
    // Back key entries carry the default finger 0, so without a channel of their own they would
    // hold back finger 0 and wait for it.
    auto channel = [](const RawEvent& e) {
        return e.kind == Raw::BackDown || e.kind == Raw::BackUp ? -1 : e.finger;
    };
    while (!queue_.empty()) {
        RawEvent e = queue_.front();
        queue_.pop_front();
        if (e.kind == Raw::Barrier) break;
        int ch = channel(e);
        // Once an entry is refused, the later ones of its channel wait too, or their order would
        // break. Two quick taps queue Down, Up, Down, Up and show as Began, Ended, Began, Ended
        // over four frames.
        if (std::find(blocked.begin(), blocked.end(), ch) != blocked.end() || !Apply(e)) {
            blocked.push_back(ch);
            rest.push_back(e);
        }
    }
    // Held entries go in front of whatever a barrier left behind, so they are still the oldest
    // next frame.
    queue_.insert(queue_.begin(), rest.begin(), rest.end());
}

// True also covers entries with nothing to act on, such as a move of a finger that is not down;
// they are dropped, not retried.
bool Input::Apply(const RawEvent& e) {
    Touch* t = Find(e.finger);
    auto moveTo = [&](Touch& touch) {
        // Several moves can arrive in one frame and add up: steps of 3 and 4 pixels give a delta
        // of 7.
        touch.deltaPosition += e.position - touch.position;
        touch.position = e.position;
        // Began is kept, or a press and a move in the same frame would never show as down.
        if (touch.phase == TouchPhase::Stationary) touch.phase = TouchPhase::Moved;
        if (touch.fingerId == 0) mouse_ = e.position;
    };
    switch (e.kind) {
    case Raw::Down:
        if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
            moveTo(*t);
            return true;
        }
        if (t) return false;  // this finger lifted this frame; press again next frame
        touches_.push_back(Touch{e.finger, e.position, {}, TouchPhase::Began});
        if (e.finger == 0) mouse_ = e.position;
        return true;
    case Raw::Move:
        if (t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) moveTo(*t);
        return true;
    case Raw::Hover:
        if (!t) mouse_ = e.position;
        return true;
    case Raw::Up:
    case Raw::Cancel:
        if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
        if (t->phase == TouchPhase::Began) return false;  // seen down first, lifted next frame
        // A lift brings a last position, a cancel leaves the touch where it was. The move comes
        // first because it may set the phase to Moved.
        if (e.kind == Raw::Up) moveTo(*t);
        t->phase = e.kind == Raw::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        return true;
    case Raw::BackDown:
        if (!backHeld_) backDown_ = true;
        backHeld_ = true;
        return true;
    case Raw::BackUp:
        if (backDown_) return false;
        if (backHeld_) backUp_ = true;
        backHeld_ = false;
        return true;
    case Raw::Barrier: return true;
    }
    return true;
}

// ---------------------------------------------------------------- SDL

int Input::FingerFor(std::int64_t sdlFinger, bool create) {
    for (auto& [id, finger] : sdlFingers_)
        if (id == sdlFinger) return finger;
    if (!create) return -1;
    // Takes the lowest free number. If finger 0 lifts and another lands before the next frame,
    // touch 0 is still live, so the new finger becomes 1.
    int finger = 0;
    auto used = [&](int f) {
        if (const Touch* t = Find(f); t && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled)
            return true;
        for (auto& p : sdlFingers_)
            if (p.second == f) return true;
        for (auto& q : queue_)
            if (q.finger == f && q.kind == Raw::Down) return true;
        return false;
    };
    while (used(finger)) ++finger;
    sdlFingers_.emplace_back(sdlFinger, finger);
    return finger;
}

void Input::HandleEvent(const SDL_Event& e) {
    const Vector2 size = WindowSize();
    // SDL counts y down from the top, touches count it up from the bottom. With a 1920x1080 screen
    // a mouse y of 100 becomes 980, and a finger at (0.5, 0.25) becomes (960, 810).
    auto fromWindow = [&](int x, int y) { return Vector2{float(x), size.y - float(y)}; };
    auto fromFinger = [&](float x, float y) { return Vector2{x * size.x, (1.f - y) * size.y}; };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL can report a touch as mouse events too, and taking both would count one contact
        // twice. The finger case drops the reverse, touches made from the mouse.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        Push(e.type == SDL_MOUSEBUTTONDOWN ? Raw::Down : Raw::Up, 0, fromWindow(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Push((e.motion.state & SDL_BUTTON_LMASK) ? Raw::Move : Raw::Hover, 0, fromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int finger = FingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (finger < 0) break;
        Vector2 p = fromFinger(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERDOWN) Push(Raw::Down, finger, p);
        else if (e.type == SDL_FINGERMOTION) Push(Raw::Move, finger, p);
        else {
            Push(Raw::Up, finger, p);
            sdlFingers_.erase(std::remove_if(sdlFingers_.begin(), sdlFingers_.end(),
                                             [&](auto& m) { return m.first == e.tfinger.fingerId; }),
                              sdlFingers_.end());
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
            Push(e.type == SDL_KEYDOWN ? Raw::BackDown : Raw::BackUp);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            for (const Touch& t : touches_) Push(Raw::Cancel, t.fingerId, t.position);
            // A finger still on the glass now has no mapping, so its later motion and lift are
            // dropped until it presses again.
            sdlFingers_.clear();
        }
        break;
    default: break;
    }
}

} // namespace engine::input
