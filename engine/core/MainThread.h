#pragma once
#include <functional>

namespace engine {

// Hands work from worker threads to the main thread. Post() may be called from any
// thread; the engine loop runs Drain() on the main thread once per frame, before input.
class MainThread final {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far, in posting order; work posted meanwhile waits a frame.
    static void Drain();
    static bool IsMainThread();
    // Called once by whoever owns the loop (App, tests) on the thread that will drain.
    static void MarkCurrentAsMain();
};

} // namespace engine
