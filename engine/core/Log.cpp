/*
 * Sends log lines to stderr and to registered listeners, with one process-wide state behind the
 * static calls. A single lock serialises writers and changes to the listener list. LogCapture is
 * itself a listener: it registers on construction, gathers lines under a lock of its own, and
 * unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::atomic<bool> enabled{true};
    std::atomic<bool> echo{true};
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Checked before locking, so a disabled log costs the writer neither a string copy nor a wait.
    if (!s.enabled.load()) return;
    std::string line(text);
    std::lock_guard lock(s.mutex);
    if (s.echo.load()) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    // The map is ordered by id and ids only grow, so listeners run in the order they were added.
    // The lock is still held here, so a listener must not add or remove listeners either.
    for (auto& [id, listener] : s.listeners) {
        try {
            listener(level, line);
        } catch (...) {
            // a failing listener must not stop the others
        }
    }
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled.load(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

int Log::AddListener(Listener listener) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.listeners.emplace(id, std::move(listener));
    return id;
}

// Waits for a Write in progress on another thread, so once this returns the listener is not
// running and will not be called again. An unknown id changes nothing.
void Log::RemoveListener(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.listeners.erase(id);
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The lambda captures its own share of the state instead of `this`, so the stored listener
    // never refers to the LogCapture object itself.
    auto state = state_;
    id_ = Log::AddListener([state](LogLevel, const std::string& line) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line that holds the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (const auto& l : state_->lines)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

} // namespace engine
