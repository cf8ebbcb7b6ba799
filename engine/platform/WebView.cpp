/*
 * Two web views without a real page: one logs its calls, the other records them and lets a test
 * play the page. Init stores the callbacks that later events go to. Load reports back through
 * MainThread::Post, so the caller has returned before a callback or script runs.
 */
#include "engine/platform/WebView.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::platform {

void DesktopWebView::Init(WebViewCallbacks callbacks, const WebViewOptions&) { callbacks_ = std::move(callbacks); }

void DesktopWebView::Load(const std::string& url) {
    Log::Info("Web view (desktop stand-in) page: " + url);
    // Posted work holds only a weak pointer; destroying the view frees `alive_`, and the work then
    // does nothing.
    std::weak_ptr<int> alive = alive_;
    if (auto loaded = callbacks_.onLoaded) {
        MainThread::Post([alive, loaded, url] {
            if (!alive.expired()) loaded(url);
        });
    }
}

void DesktopWebView::EvaluateScript(const std::string& script) {
    Log::Info("Web view (desktop stand-in) script: " + script);
}

void DesktopWebView::SetVisible(bool visible) {
    if (visible != visible_) Log::Info(visible ? "Web view (desktop stand-in) shown" : "Web view (desktop stand-in) hidden");
    visible_ = visible;
}

void ScriptedWebView::Init(WebViewCallbacks callbacks, const WebViewOptions& options) {
    callbacks_ = std::move(callbacks);
    options_ = options;
    initialised_ = true;
}

void ScriptedWebView::Load(const std::string& url) {
    urls_.push_back(url);
    if (!script_) return;
    std::weak_ptr<int> alive = alive_;
    // The script is copied, so a later SetScript does not change loads already posted. `alive` is
    // tested before `this` is used.
    MainThread::Post([this, alive, script = script_, url] {
        if (!alive.expired()) script(*this, url);
    });
}

void ScriptedWebView::EvaluateScript(const std::string& script) { scripts_.push_back(script); }

void ScriptedWebView::PageSends(const std::string& message) {
    if (callbacks_.onMessage) callbacks_.onMessage(message);
}

void ScriptedWebView::PageFinishes(const std::string& url) {
    if (callbacks_.onLoaded) callbacks_.onLoaded(url);
}

void ScriptedWebView::PageFails(const std::string& error) {
    if (callbacks_.onError) callbacks_.onError(error);
}

} // namespace engine::platform
