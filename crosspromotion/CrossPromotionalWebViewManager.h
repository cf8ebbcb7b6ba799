#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "crosspromotion/PromoPageText.h"
#include "crosspromotion/PromotionalToolPlatform.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine { class GameObject; }
namespace engine::platform { class WebView; }

namespace Orvex::CrossPromotion {

// Owns one platform web view for as long as its object lives.
class CrossPromotionalWebView final : public engine::Behaviour {
public:
    CrossPromotionalWebView();
    ~CrossPromotionalWebView() override;
    void Awake() override;
    engine::platform::WebView* View() const { return _view.get(); }

private:
    std::unique_ptr<engine::platform::WebView> _view;
};

// The open promotion page: probes the page server through the tool manager, loads the page
// online or from the offline copy, slides it in and out, and answers the page's messages.
// Exists only while the page is open; not kept across scene loads.
class CrossPromotionalWebViewManager final : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr const char* HANDLE_LINK = PromoPageText::HANDLE_LINK;
    static constexpr const char* BACK_PRESSED_MSG = PromoPageText::BACK_PRESSED_MSG;
    static constexpr const char* PAGE_LOADED_MSG = PromoPageText::PAGE_LOADED_MSG;
    static constexpr const char* OFFLINE_FOLDER = "Orvex/CrossPromotionalToolOffline/";
    // Relative to the shipped and the persistent data folders, copied in this order.
    static constexpr std::array<std::string_view, 7> _offlineItems{
        "Orvex/CrossPromotionalToolOffline/index.html",
        "Orvex/CrossPromotionalToolOffline/style.css",
        "Orvex/CrossPromotionalToolOffline/css/bootstrap.min.css",
        "Orvex/CrossPromotionalToolOffline/images/back_arrow.png",
        "Orvex/CrossPromotionalToolOffline/images/Orvex_logo.png",
        "Orvex/CrossPromotionalToolOffline/images/Orvex_logo-high-res.png",
        "Orvex/CrossPromotionalToolOffline/images/no-wifi.png",
    };
    static constexpr double LOAD_TIMEOUT_SECONDS = 30;
    static constexpr double EMPTY_PAGE_TIMEOUT_SECONDS = 1;
    static constexpr float SLIDE_SECONDS = 0.3f;

    // The page address handed to the last Open.
    static inline std::string URL;

    // Makes the manager (when there is none) and starts loading `url`.
    static void Open(const std::string& url, PromotionalToolPlatform platform, Callback onWebviewOpened,
                     Callback onClosedCallback);
    // Slides the page out, then closes it; nothing when no page is open or it is closing.
    static void Close();
    // Shows the page again after the parents' gate, whatever its outcome.
    static void ParentsGateCompleted();
    static bool Showing();
    static CrossPromotionalWebViewManager* Current() { return _instance.get(); }

    void BeginLoad(PromotionalToolPlatform platform, Callback onWebviewOpened, Callback onClosedCallback);
    void CheckedIfOffline(bool online, bool emptyPage);
    engine::Coroutine Load(std::string Url);
    engine::Coroutine StartTimeout(double seconds);
    engine::Coroutine AnimateShow();
    engine::Coroutine AnimateHide(Callback callback);
    void ShowExternalLink(const std::string& link);
    void InternalClose();

    // The page's web view, or null.
    engine::platform::WebView* WebView() const;
    bool Loaded() const { return _loaded; }
    bool Closing() const { return _closing; }
    PromotionalToolPlatform Platform() const { return _platform; }

    // The persistent copy of the offline page's first file.
    static std::string OfflinePagePath();
    // Copies the offline page from the shipped data folder into the persistent one. A file
    // that cannot be read keeps its earlier copy; each write is atomic. False when any file
    // was not copied.
    static bool CopyOfflinePage();

private:
    void HandleMessage(const std::string& message);
    void HandleError(const std::string& error);
    void HandleLoaded(const std::string& text);
    void PageShown();
    void SetMargins(int top);
    void StartSlide(engine::Coroutine slide);

    static inline engine::Ref<CrossPromotionalWebViewManager> _instance;
    static inline engine::Ref<engine::GameObject> _obj;

    engine::Ref<CrossPromotionalWebView> _webView;
    Callback _onOpened;
    Callback _onClosed;
    bool _loaded = false;
    bool _closing = false;
    PromotionalToolPlatform _platform = PromotionalToolPlatform::iOS;
    engine::CoroutineId _slide = 0;
};

} // namespace Orvex::CrossPromotion
