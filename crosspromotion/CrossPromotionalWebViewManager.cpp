/*
 * Shows the promotion page in a web view that slides over the screen. Open makes or reuses a
 * manager, which has the tool probe the server, picks the online or offline address, loads it out
 * of sight and slides it in once it reports itself loaded. An outside link slides the page away
 * without destroying it, and ParentsGateCompleted slides it back. Close is final: after the slide
 * InternalClose destroys the view and manager and tells the opener. Once _closing is set, no other
 * slide may start.
 */
#include "crosspromotion/CrossPromotionalWebViewManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "crosspromotion/CrossPromotionalToolManager.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebView.h"

namespace Orvex::CrossPromotion {
namespace {

using engine::Log;
using engine::platform::Platform;

float SmoothStep01(float x) {
    x = std::clamp(x, 0.f, 1.f);
    // Eases in and out: 0, 0.5 and 1 map to themselves, while 0.25 gives 3 * 0.0625 - 2 * 0.015625
    // = 0.15625.
    return 3 * x * x - 2 * x * x * x;
}

// Nearest integer, halves to the even neighbour.
int RoundToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

int ScreenHeight() { return Platform::Facts().ScreenHeight(); }

} // namespace

CrossPromotionalWebView::CrossPromotionalWebView() = default;
CrossPromotionalWebView::~CrossPromotionalWebView() = default;

void CrossPromotionalWebView::Awake() { _view = Platform::CreateWebView(); }

// --- static side ---

void CrossPromotionalWebViewManager::Open(const std::string& url, PromotionalToolPlatform platform,
                                          Callback onWebviewOpened, Callback onClosedCallback) {
    // Kept until the probe has answered, when CheckedIfOffline builds the full address from it.
    URL = url;
    // A page still sliding out finishes closing on its own; the new opening gets a new manager.
    if (!_instance || _instance->_closing) {
        engine::GameObject* go = engine::GameObject::Create("CrossPromotionalWebViewManager");
        _obj = go;
        _instance = go->AddComponent<CrossPromotionalWebViewManager>();
    }
    _instance->BeginLoad(platform, std::move(onWebviewOpened), std::move(onClosedCallback));
}

void CrossPromotionalWebViewManager::Close() {
    CrossPromotionalWebViewManager* manager = _instance.get();
    if (!manager || manager->_closing) return;
    // Set before the slide starts, so repeated back presses do not restart it and a late page load
    // or gate answer cannot bring the page back.
    manager->_closing = true;
    engine::Ref<CrossPromotionalWebViewManager> self(manager);
    manager->StartSlide(manager->AnimateHide([self] {
        if (self) self->InternalClose();
    }));
}

void CrossPromotionalWebViewManager::ParentsGateCompleted() {
    CrossPromotionalWebViewManager* manager = _instance.get();
    if (!manager || manager->_closing) return;
    // The slide that made room for the gate ended by hiding the view, so it has to be made visible
    // again.
    if (auto* view = manager->WebView()) view->SetVisible(true);
    manager->StartSlide(manager->AnimateShow());
}

// True from the making of the view until InternalClose, including while the page is hidden behind
// the gate.
bool CrossPromotionalWebViewManager::Showing() { return _instance && _instance->WebView() != nullptr; }

std::string CrossPromotionalWebViewManager::OfflinePagePath() {
    // The first offline item must be the page itself. CopyOfflinePage writes it to this same path.
    return engine::Paths::PersistentDataDir().string() + "/" + std::string(_offlineItems[0]);
}

bool CrossPromotionalWebViewManager::CopyOfflinePage() {
    bool all = true;
    const auto shipped = engine::Paths::StreamingAssetsDir();
    const auto persistent = engine::Paths::PersistentDataDir();
    for (std::string_view item : _offlineItems) {
        // Joining an absolute item to a root would discard the root, so only plain relative paths
        // get as far as reading and writing.
        if (!PromoPageText::IsSafeRelativePath(item)) {
            Log::Error("Offline page file refused (not a plain relative path): " + std::string(item));
            all = false;
            continue;
        }
        std::optional<std::string> bytes = engine::ReadFile(shipped / item);
        if (!bytes) {
            Log::Error("Offline page file could not be read: " + (shipped / item).string() +
                       "; the earlier copy is kept");
            // One bad file does not stop the others. Load does not look at the result, so a page
            // copied earlier can still be shown.
            all = false;
            continue;
        }
        const std::string destination = persistent.string() + "/" + std::string(item);
        Log::Info(destination.substr(0, destination.rfind('/')));
        if (!engine::WriteFileAtomic(destination, *bytes)) all = false;
    }
    return all;
}

// --- the page ---

engine::platform::WebView* CrossPromotionalWebViewManager::WebView() const {
    return _webView ? _webView->View() : nullptr;
}

void CrossPromotionalWebViewManager::BeginLoad(PromotionalToolPlatform platform, Callback onWebviewOpened,
                                               Callback onClosedCallback) {
    _platform = platform;
    // Reusing an open manager replaces the callbacks of the earlier opening without calling them.
    _onOpened = std::move(onWebviewOpened);
    _onClosed = std::move(onClosedCallback);
    CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance();
    if (!tool) {
        Log::Warning("The cross-promotion tool is shutting down; the page is not opened");
        // With no view yet, AnimateHide calls back at once, so the manager is removed and the
        // opener still gets its closed callback.
        Close();
        return;
    }
    engine::Ref<CrossPromotionalWebViewManager> self(this);
    tool->CheckIfOffline([self](bool online, bool emptyPage) {
        if (self) self->CheckedIfOffline(online, emptyPage);
    });
}

void CrossPromotionalWebViewManager::CheckedIfOffline(bool online, bool emptyPage) {
    // The probe may answer after the user has closed the page; nothing is loaded then.
    if (_closing) return;
    if (emptyPage) {
        // An empty answer loads nothing. The manager just waits, and since _loaded stays false the
        // timer closes it.
        StartCoroutine(StartTimeout(EMPTY_PAGE_TIMEOUT_SECONDS));
        return;
    }
    std::string address;
    if (online) {
        CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance();
        address = URL + "?bundle=" + (tool ? tool->GetMyBundleID(true) : std::string()) +
                  "&locale=" + PromoPageText::EscapeQueryValue(Platform::Android().GetLanguage()) + "&platform=" + PlatformQueryName(_platform);
    } else {
        address = OfflinePagePath();
    }
    StartCoroutine(Load(address));
}

// The address is taken by value because the caller passes a local string that the coroutine must
// not depend on.
engine::Coroutine CrossPromotionalWebViewManager::Load(std::string Url) {
    // Started before the view is made, so a view that cannot be created also ends in Close when
    // the time is up.
    StartCoroutine(StartTimeout(LOAD_TIMEOUT_SECONDS));
    if (_webView) engine::GameObject::Destroy(&_webView->gameObject());
    engine::GameObject* go = engine::GameObject::Create("CrossPromotionalWebView");
    _webView = go->AddComponent<CrossPromotionalWebView>();
    engine::platform::WebView* view = WebView();
    if (!view) {
        Log::Error("No web view could be made for the cross-promotion page");
        co_return;
    }
    view->SetVisible(false);
    engine::Ref<CrossPromotionalWebViewManager> self(this);
    engine::platform::WebViewCallbacks callbacks;
    // The callbacks hold a checked reference, as the view may still report something after the
    // manager is gone.
    callbacks.onMessage = [self](const std::string& m) { if (self) self->HandleMessage(m); };
    callbacks.onError = [self](const std::string& e) { if (self) self->HandleError(e); };
    callbacks.onLoaded = [self](const std::string& t) { if (self) self->HandleLoaded(t); };
    view->Init(std::move(callbacks), engine::platform::WebViewOptions{});
    view->SetMargins({});
    view->ClearCookies();

    // A match at position 0 means a server address; the offline path is a plain file path and goes
    // on below.
    if (Url.rfind("http", 0) == 0) {
        Log::Info("Loading with url: " + Url);
        view->Load(PromoPageText::EscapeSpaces(Url));
        co_return;
    }
    CopyOfflinePage();
    const std::string fileUrl = "file://" + PromoPageText::EscapeSpaces(Url);
    Log::Info("opening URL:" + fileUrl);
    view->Load(fileUrl);
}

engine::Coroutine CrossPromotionalWebViewManager::StartTimeout(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The timer is not cancelled when the page loads; it simply finds _loaded set and does
    // nothing.
    if (!_loaded) Close();
}

void CrossPromotionalWebViewManager::StartSlide(engine::Coroutine slide) {
    // Two slides at once would fight over the margins. A stopped slide does not run its callback,
    // so the closing slide, whose callback is InternalClose, must not be replaced; callers check
    // _closing first.
    if (_slide) StopCoroutine(_slide);
    _slide = 0;
    _slide = StartCoroutine(std::move(slide));
}

void CrossPromotionalWebViewManager::SetMargins(int top) {
    // Opposite margins move the view without resizing it: top 300 with bottom -300 shifts it down
    // by 300.
    if (auto* view = WebView()) view->SetMargins({0, top, 0, -top});
}

engine::Coroutine CrossPromotionalWebViewManager::AnimateShow() {
    if (auto* view = WebView()) {
        view->SetMargins({});
        view->SetVisible(true);
    }
    // The time left drives the offset from a full screen height down to 0. With a quarter left on
    // a screen 1920 high, the margin is 0.15625 * 1920 = 300. The first pass runs before any wait,
    // so the view starts off screen.
    for (float t = SLIDE_SECONDS; t > 0; t -= engine::Time::deltaTime()) {
        SetMargins(RoundToEven(SmoothStep01(t / SLIDE_SECONDS) * static_cast<float>(ScreenHeight())));
        co_await engine::NextFrame();
    }
    // The loop stops without drawing the step at zero, so the resting position is set explicitly.
    if (auto* view = WebView()) view->SetMargins({});
}

engine::Coroutine CrossPromotionalWebViewManager::AnimateHide(Callback callback) {
    if (!WebView()) {
        if (callback) callback();
        co_return;
    }
    for (float t = SLIDE_SECONDS; t > 0; t -= engine::Time::deltaTime()) {
        // The same curve reversed: with a quarter of the time left the offset is 0.84375 * 1920 =
        // 1620.
        SetMargins(RoundToEven((1 - SmoothStep01(t / SLIDE_SECONDS)) * static_cast<float>(ScreenHeight())));
        co_await engine::NextFrame();
    }
    SetMargins(ScreenHeight());
    if (auto* view = WebView()) view->SetVisible(false);
    // Must stay last: when closing, the callback destroys the manager this coroutine belongs to.
    if (callback) callback();
}

void CrossPromotionalWebViewManager::ShowExternalLink(const std::string& link) {
    if (_closing) return;
    // No callback here: the view and manager stay alive so that the page can return after the
    // gate.
    StartSlide(AnimateHide(nullptr));
    const std::string url = PromoPageText::NormaliseLink(link);
    if (CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance()) tool->OpenExternalLink(url);
}

void CrossPromotionalWebViewManager::InternalClose() {
    if (_webView) engine::GameObject::Destroy(&_webView->gameObject());
    _webView.reset();
    engine::GameObject::Destroy(&gameObject());
    // A new opening during the slide has already put its own manager in _instance, and that one
    // must not be cleared.
    if (_instance == this) {
        _instance.reset();
        _obj.reset();
    }
    // Moved out first, so it runs once, and a callback that opens the page again finds the static
    // state already cleared.
    Callback closed = std::move(_onClosed);
    _onClosed = nullptr;
    if (closed) closed();
}

void CrossPromotionalWebViewManager::HandleMessage(const std::string& message) {
    const PromoPageText::PageMessage parsed = PromoPageText::ParseMessage(message);
    switch (parsed.kind) {
    case PromoPageText::PageMessage::Kind::Link: ShowExternalLink(parsed.link); break;
    case PromoPageText::PageMessage::Kind::BackPressed: Close(); break;
    case PromoPageText::PageMessage::Kind::PageLoaded: PageShown(); break;
    case PromoPageText::PageMessage::Kind::Ignored:
        Log::Warning("Cross-promotion page message ignored: " + parsed.reason);
        return;
    }
    Log::Info("CallFromJS[" + message + "]");
}

void CrossPromotionalWebViewManager::PageShown() {
    // This is what disarms the pending timeout.
    _loaded = true;
    if (auto* view = WebView()) view->SetMargins({});
    if (!_closing) StartSlide(AnimateShow());
    // Both the page's own message and the view's loaded callback lead here, so one page can call
    // this more than once.
    if (_onOpened) _onOpened();
}

// An error is only logged; a page that fails to load is closed by the load timeout.
void CrossPromotionalWebViewManager::HandleError(const std::string& error) { Log::Info("CallOnError[" + error + "]"); }

void CrossPromotionalWebViewManager::HandleLoaded(const std::string& text) {
    Log::Info("CallOnLoaded[" + text + "]");
    PageShown();
    if (auto* view = WebView()) {
        // Checked after PageShown, whose callback may itself have called Close.
        if (!_closing) view->SetVisible(true);
        view->EvaluateScript("load()");
    }
}

} // namespace Orvex::CrossPromotion
