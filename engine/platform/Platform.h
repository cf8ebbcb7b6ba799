#pragma once
#include <functional>
#include <memory>

namespace engine::platform {

class AdvertService;
class AnalyticsService;
class AndroidBridge;
class AppFacts;
class HttpClient;
class NetworkReachability;
class Preferences;
class UrlOpener;
class WebView;

// The platform services in use. Each getter returns the current service, creating the
// desktop implementation or stand-in on first use; Set... replaces it (tests, the game's
// start-up). Main thread only; a replaced service is destroyed at once, so nobody may keep
// a reference across a Set or Reset.
class Platform final {
public:
    using WebViewFactory = std::function<std::unique_ptr<WebView>()>;

    // Stored in the persistent data folder as it is when first used.
    static Preferences& Prefs();
    static void SetPrefs(std::unique_ptr<Preferences> prefs);

    static HttpClient& Http();
    static void SetHttp(std::unique_ptr<HttpClient> http);

    // The machine's own answer (SystemReachability) unless set.
    static NetworkReachability& Network();
    static void SetNetwork(std::unique_ptr<NetworkReachability> network);

    static UrlOpener& Urls();
    static void SetUrls(std::unique_ptr<UrlOpener> opener);

    // A new, hidden web view (the desktop stand-in unless a factory is set; a windowed App
    // sets one for the real page window).
    static std::unique_ptr<WebView> CreateWebView();
    static void SetWebViewFactory(WebViewFactory factory);

    // Events go to the persistent data folder as it is when first used.
    static AnalyticsService& Analytics();
    static void SetAnalytics(std::unique_ptr<AnalyticsService> analytics);

    // The child-directed advertising service (LocalAdvertService unless set).
    static AdvertService& Adverts();
    static void SetAdverts(std::unique_ptr<AdvertService> adverts);

    static AndroidBridge& Android();
    static void SetAndroid(std::unique_ptr<AndroidBridge> android);

    static AppFacts& Facts();

    // Called by the loop once per frame, on the main thread, with real seconds: advances
    // the services that have timers (the advert stand-in) and reads the web views' pages.
    static void Tick(double realSeconds);

    // Drops every service; the next use creates the defaults again.
    static void Reset();
};

} // namespace engine::platform
