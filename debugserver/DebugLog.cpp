/*
 * Collects log messages into one shared text and draws it with immediate-mode GUI calls. Awake
 * keeps one component alive and registers a listener that may append from other threads; OnGUI
 * copies the text under the lock, then lays out and draws the copy. OnDestroy unregisters the
 * listener.
 */
#include "debugserver/DebugLog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"

namespace Brackenfold::DebugServer {
namespace {

constexpr int kFontSize = 24;
constexpr float kLineHeight = 30;
constexpr float kButtonSize = 100;

void Append(std::mutex& lock, std::string& text, const std::string& message, const std::string& stackTrace,
            engine::LogLevel logType) {
    std::lock_guard guard(lock);
    // With an empty stack trace both branches give the same text: "x" becomes "x" and two
    // newlines.
    if (logType == engine::LogLevel::Info) text += message + "\n\n";
    else text += message + "\n" + stackTrace + "\n";
}

} // namespace

void DebugLog::Awake() {
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    // A duplicate leaves before registering, so listener_ stays 0 and its OnDestroy removes
    // nothing.
    if (engine::GameObject::FindObjectsOfType<DebugLog>(true).size() > 1) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    // The listener holds the collected text, not the component, so a late message is harmless.
    listener_ = engine::Log::AddListener([log = _log](engine::LogLevel level, const std::string& message) {
        Append(log->lock, log->text, message, "", level);
    });
}

void DebugLog::OnDestroy() {
    if (listener_) engine::Log::RemoveListener(listener_);
    listener_ = 0;
}

void DebugLog::HandleLog(const std::string& message, const std::string& stackTrace, engine::LogLevel logType) {
    Append(_log->lock, _log->text, message, stackTrace, logType);
}

std::string DebugLog::Text() const {
    std::lock_guard guard(_log->lock);
    return _log->text;
}

void DebugLog::OnGUI() {
    using engine::ui::Gui;
    const auto& facts = engine::platform::Platform::Facts();
    const float width = static_cast<float>(facts.ScreenWidth());
    const float height = static_cast<float>(facts.ScreenHeight());
    if (Gui::Button({width - kButtonSize, height - kButtonSize, kButtonSize, kButtonSize}, "Logs")) _showText = !_showText;
    if (!_showText) return;

    // Drawing from a copy keeps the lock free for logging threads.
    const std::string text = Text();
    // One more than the newlines: a single Info message has two, so 3 lines and a height of 90.
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float textHeight = lines * kLineHeight;
    // The extra kButtonSize makes room for the Clear button under the text.
    const engine::Rect content{0, 0, width, textHeight + kButtonSize};
    _scrollPosition = Gui::BeginScrollView({0, 0, width, height - kButtonSize}, _scrollPosition, content);
    Gui::Label({0, 0, width, textHeight}, text, kFontSize);
    if (Gui::Button({0, textHeight, 200, kButtonSize}, "Clear")) {
        std::lock_guard guard(_log->lock);
        _log->text.clear();
    }
    Gui::EndScrollView();
}

} // namespace Brackenfold::DebugServer
