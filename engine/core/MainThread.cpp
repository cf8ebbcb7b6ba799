/*
 * Keeps a locked queue of callbacks that any thread can fill and Drain empties in order, and
 * remembers which thread counts as the main one.
 */
#include "engine/core/MainThread.h"

#include "engine/core/Log.h"

#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::vector<std::function<void()>>& Queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

// Starts as the id of whichever thread asks first, so MarkCurrentAsMain should run before other
// threads call IsMainThread.
std::thread::id& MainId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

} // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(Mutex());
    Queue().push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        // The lock covers only the swap. Work then runs unlocked, so it can call Post without
        // deadlocking, and what it posts lands in the emptied queue for the next Drain.
        std::lock_guard lock(Mutex());
        batch.swap(Queue());
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("main-thread work failed");
        }
    }
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == MainId(); }
void MainThread::MarkCurrentAsMain() { MainId() = std::this_thread::get_id(); }

} // namespace engine
