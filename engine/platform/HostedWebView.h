#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include "engine/platform/WebView.h"

namespace engine::platform {

// Where the game's window is on the desktop, in desktop pixels.
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The real desktop web view: a page window of a child process (the `webview_host` program,
// GTK and WebKit) spoken to over a socket with the line protocol of WebViewProtocol.h. The
// page's messages, loads and errors are read without blocking once per frame (PumpAll, from
// Platform::Tick) and handed to the callbacks then. The back key or the close button of the
// page's window counts as the game's back key. When the program is missing, cannot start or
// goes away, one line is logged and the view behaves as the desktop stand-in from then on,
// so a page that was asked for still reports its load and can be closed. The child is told
// to quit and is waited for when the view is destroyed.
class HostedWebView final : public WebView {
public:
    using GameWindow = std::function<std::optional<DesktopRect>()>;

    // `program` is the host executable; `gameWindow` places the page over the game's window
    // (none: the host's own default place).
    explicit HostedWebView(std::filesystem::path program, GameWindow gameWindow = {});
    ~HostedWebView() override;
    HostedWebView(const HostedWebView&) = delete;
    HostedWebView& operator=(const HostedWebView&) = delete;

    void Init(WebViewCallbacks callbacks, const WebViewOptions& options) override;
    void Load(const std::string& url) override;
    void EvaluateScript(const std::string& script) override;
    void SetMargins(const WebViewMargins& margins) override;
    void SetVisible(bool visible) override;
    void ClearCookies() override;

    // Reads what every live hosted view's page has sent; main thread, once per frame.
    static void PumpAll();
    // The host program beside the running executable.
    static std::filesystem::path DefaultProgram();

    // The child's process id while it runs (0 otherwise), and whether the stand-in took over.
    pid_t ChildPid() const { return pid_; }
    bool FellBack() const { return fellBack_; }

private:
    bool Start();
    void Send(const std::string& word, const std::string& payload = {});
    void Flush();
    void Pump();
    void Handle(const std::string& line);
    void FallBack(const std::string& reason);
    void Stop();
    void Place();

    std::filesystem::path program_;
    GameWindow gameWindow_;
    WebViewCallbacks callbacks_;
    WebViewOptions options_;
    DesktopWebView standIn_;
    bool fellBack_ = false;
    bool loaded_ = false;
    bool visible_ = false;
    std::string lastUrl_;
    WebViewMargins margins_;
    pid_t pid_ = 0;
    int fd_ = -1;
    std::string inbox_, outbox_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace engine::platform
