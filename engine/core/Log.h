#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine log. Thread-safe: any thread may write; listeners are called on the
// writing thread under the log's lock, so they must not write to the log themselves.
class Log final {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // The global switch: while off nothing reaches stderr or the listeners.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Echo to stderr (on by default; tests turn it off to keep output short).
    static void SetEcho(bool echo);

    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects log lines while alive; for tests and tools.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    int id_;
};

} // namespace engine
