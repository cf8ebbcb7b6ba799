#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/ui/Gui.h"

namespace Brackenfold::DebugServer {

// The testers' on-screen log: every engine log message collected into one text, shown in a
// scrolling panel behind a "Logs" button in the bottom-right corner. The first one survives
// scene loads; a later one removes itself. Messages may come from any thread: the text is
// appended and read under a lock.
class DebugLog : public engine::ui::GuiBehaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;

    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogLevel logType);
    std::string Text() const;
    bool IsShowingText() const { return _showText; }

private:
    struct Collected {
        std::mutex lock;
        std::string text;
    };

    std::shared_ptr<Collected> _log = std::make_shared<Collected>();
    engine::Vector2 _scrollPosition;
    bool _showText = false;
    int listener_ = 0;
};

} // namespace Brackenfold::DebugServer
