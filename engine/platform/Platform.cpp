/*
 * Holds the current platform services in one static Services object and makes the missing ones on
 * demand. A getter returns what its slot holds, or first fills an empty slot with the default; a
 * setter moves its argument in, and a null argument leaves the slot empty for the next getter to
 * fill. Web views differ: only their factory is kept, and each new view belongs to the caller.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Files.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/HostedWebView.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/WebView.h"

namespace engine::platform {
namespace {

// Reset assigns these in declaration order, so the old preferences go first and the facts last.
struct Services {
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<NetworkReachability> network;
    std::unique_ptr<UrlOpener> urls;
    Platform::WebViewFactory webViews;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AdvertService> adverts;
    std::unique_ptr<AndroidBridge> android;
    std::unique_ptr<AppFacts> facts;
};

// Built on the first call, so it can be used whatever order static objects are initialised in.
Services& S() {
    static Services s;
    return s;
}

// The arguments are used only when the slot is empty; otherwise they are dropped.
template <class Base, class Made, class... Args>
Base& Get(std::unique_ptr<Base>& slot, Args&&... args) {
    if (!slot) slot = std::make_unique<Made>(std::forward<Args>(args)...);
    return *slot;
}

} // namespace

Preferences& Platform::Prefs() {
    // Written out instead of using Get, so the path is worked out only when the store is made.
    if (!S().prefs) S().prefs = std::make_unique<Preferences>(Paths::PersistentDataDir() / Preferences::kFileName);
    return *S().prefs;
}
void Platform::SetPrefs(std::unique_ptr<Preferences> prefs) { S().prefs = std::move(prefs); }

HttpClient& Platform::Http() { return Get<HttpClient, CurlHttpClient>(S().http); }
void Platform::SetHttp(std::unique_ptr<HttpClient> http) { S().http = std::move(http); }

NetworkReachability& Platform::Network() { return Get<NetworkReachability, SystemReachability>(S().network); }
void Platform::SetNetwork(std::unique_ptr<NetworkReachability> network) { S().network = std::move(network); }

UrlOpener& Platform::Urls() { return Get<UrlOpener, SdlUrlOpener>(S().urls); }
void Platform::SetUrls(std::unique_ptr<UrlOpener> opener) { S().urls = std::move(opener); }

std::unique_ptr<WebView> Platform::CreateWebView() {
    if (S().webViews) {
        // A factory may return null; the desktop view then takes its place, so the caller gets a
        // view either way.
        if (auto view = S().webViews()) return view;
    }
    return std::make_unique<DesktopWebView>();
}
void Platform::SetWebViewFactory(WebViewFactory factory) { S().webViews = std::move(factory); }

AnalyticsService& Platform::Analytics() {
    return Get<AnalyticsService, LocalAnalytics>(S().analytics, Paths::PersistentDataDir() / LocalAnalytics::kFileName);
}
void Platform::SetAnalytics(std::unique_ptr<AnalyticsService> analytics) { S().analytics = std::move(analytics); }

AdvertService& Platform::Adverts() { return Get<AdvertService, LocalAdvertService>(S().adverts); }
void Platform::SetAdverts(std::unique_ptr<AdvertService> adverts) { S().adverts = std::move(adverts); }

AndroidBridge& Platform::Android() { return Get<AndroidBridge, DesktopAndroidBridge>(S().android); }
void Platform::SetAndroid(std::unique_ptr<AndroidBridge> android) { S().android = std::move(android); }

AppFacts& Platform::Facts() { return Get<AppFacts, AppFacts>(S().facts); }

void Platform::Tick(double realSeconds) {
    // Looks at the slot directly: going through Adverts() would create the service just to tick
    // it.
    if (S().adverts) S().adverts->Tick(realSeconds);
    HostedWebView::PumpAll();
}

// The web view factory goes too, but views already handed out stay with their owners.
void Platform::Reset() { S() = Services{}; }

} // namespace engine::platform
