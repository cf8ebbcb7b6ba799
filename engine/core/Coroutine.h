#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended coroutine waits for. Checked by the engine loop at the matching point
// of the frame: frames, game and real seconds after Update; physics steps after FixedUpdate;
// end of frame after rendering.
struct CoroutineWait {
    enum class Kind { None, NextFrame, GameSeconds, RealSeconds, PhysicsStep, EndOfFrame, Until, Nested };
    Kind kind = Kind::None;
    double until = 0;                  // GameSeconds / RealSeconds: absolute time to reach
    std::int64_t frame = 0;            // frame in which the wait was set
    std::function<bool()> condition;   // Until
    std::coroutine_handle<> nested;    // Nested: the inner coroutine being awaited
};

// A routine owned by a component: a member function returning Coroutine and using
// co_await on the waits below. Start it with Component::StartCoroutine.
class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        std::coroutine_handle<> parent;  // the coroutine awaiting this one, if nested
        bool done = false;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept { h.promise().done = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

    // co_await on a nested routine: the outer one resumes when the inner one has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> outer) {
        handle_.promise().parent = outer;
        outer.promise().wait = CoroutineWait{CoroutineWait::Kind::Nested, 0, 0, {}, handle_};
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
double GameTimeNow();
double RealTimeNow();
std::int64_t FrameNow();

struct WaitAwaiter {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
} // namespace detail

// co_await NextFrame(): resume in the next frame, after Update.
inline detail::WaitAwaiter NextFrame() {
    return {{CoroutineWait::Kind::NextFrame, 0, detail::FrameNow(), {}, {}}};
}
// Game seconds: stops while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {{CoroutineWait::Kind::GameSeconds, detail::GameTimeNow() + seconds, detail::FrameNow(), {}, {}}};
}
// Real seconds: runs on whatever the time scale is.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {{CoroutineWait::Kind::RealSeconds, detail::RealTimeNow() + seconds, detail::FrameNow(), {}, {}}};
}
// Resume right after the next physics step's FixedUpdate calls.
inline detail::WaitAwaiter WaitForFixedUpdate() {
    return {{CoroutineWait::Kind::PhysicsStep, 0, detail::FrameNow(), {}, {}}};
}
// Resume at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return {{CoroutineWait::Kind::EndOfFrame, 0, detail::FrameNow(), {}, {}}};
}
// Resume in the first frame (after this one) in which the condition holds; checked after Update.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{CoroutineWait::Kind::Until, 0, detail::FrameNow(), std::move(condition), {}}};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return WaitUntil([c = std::move(condition)] { return !c(); });
}

} // namespace engine
