#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::platform {

struct WebViewCallbacks {
    std::function<void(const std::string& message)> onMessage;   // a text message from the page
    std::function<void(const std::string& error)> onError;
    std::function<void(const std::string& url)> onLoaded;        // a page finished loading
};

struct WebViewOptions {
    bool transparent = false;
    bool zoom = true;
    std::string userAgent;        // empty: the default
    bool roundedCorners = false;
};

struct WebViewMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// An in-app web view. Callbacks arrive on the main thread, never from inside the call that
// caused them. Created hidden.
class WebView {
public:
    virtual ~WebView() = default;
    virtual void Init(WebViewCallbacks callbacks, const WebViewOptions& options) = 0;
    virtual void Load(const std::string& url) = 0;
    virtual void EvaluateScript(const std::string& script) = 0;
    virtual void SetMargins(const WebViewMargins& margins) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void ClearCookies() = 0;
};

// The desktop stand-in: there is no page; the address is logged and the load reported as
// finished at the next main-thread drain.
class DesktopWebView final : public WebView {
public:
    void Init(WebViewCallbacks callbacks, const WebViewOptions& options) override;
    void Load(const std::string& url) override;
    void EvaluateScript(const std::string& script) override;
    void SetMargins(const WebViewMargins&) override {}
    void SetVisible(bool visible) override;
    void ClearCookies() override {}

private:
    WebViewCallbacks callbacks_;
    bool visible_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);   // posted work checks it
};

// A scripted page for tests: records every call; the test plays the page's part with
// PageSends / PageFinishes / PageFails, or sets a script that runs at the main-thread drain
// after each Load (not if the view is gone by then).
class ScriptedWebView final : public WebView {
public:
    using Script = std::function<void(ScriptedWebView& view, const std::string& url)>;

    void Init(WebViewCallbacks callbacks, const WebViewOptions& options) override;
    void Load(const std::string& url) override;
    void EvaluateScript(const std::string& script) override;
    void SetMargins(const WebViewMargins& margins) override { margins_ = margins; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void ClearCookies() override { ++cookieClears_; }

    void SetScript(Script script) { script_ = std::move(script); }

    // The page's side; delivered at once (the test is the main thread).
    void PageSends(const std::string& message);
    void PageFinishes(const std::string& url);
    void PageFails(const std::string& error);

    bool Initialised() const { return initialised_; }
    const WebViewOptions& Options() const { return options_; }
    const std::vector<std::string>& LoadedUrls() const { return urls_; }
    const std::vector<std::string>& Scripts() const { return scripts_; }
    const WebViewMargins& Margins() const { return margins_; }
    bool Visible() const { return visible_; }
    int CookieClears() const { return cookieClears_; }

private:
    WebViewCallbacks callbacks_;
    WebViewOptions options_;
    Script script_;
    bool initialised_ = false;
    std::vector<std::string> urls_;
    std::vector<std::string> scripts_;
    WebViewMargins margins_;
    bool visible_ = false;
    int cookieClears_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace engine::platform
