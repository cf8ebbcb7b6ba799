#include "engine/platform/Platform.h"

#include "engine/core/Files.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/OutsideLinks.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Reachability.h"

namespace engine::platform {
namespace {

struct Services {
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<NetworkReachability> network;
    std::unique_ptr<UrlOpener> urls;
};

Services& S() {
    static Services s;
    return s;
}

template <class T, class Make>
T& Get(std::unique_ptr<T>& slot, Make make) {
    if (!slot) slot = make();
    return *slot;
}

} // namespace

Preferences& Platform::Prefs() {
    return Get(S().prefs, [] {
        return std::make_unique<Preferences>(Paths::PersistentDataDir() / Preferences::kFileName);
    });
}
void Platform::SetPrefs(std::unique_ptr<Preferences> prefs) { S().prefs = std::move(prefs); }

HttpClient& Platform::Http() {
    return Get(S().http, [] { return std::unique_ptr<HttpClient>(std::make_unique<CurlHttpClient>()); });
}
void Platform::SetHttp(std::unique_ptr<HttpClient> http) { S().http = std::move(http); }

NetworkReachability& Platform::Network() {
    return Get(S().network,
               [] { return std::unique_ptr<NetworkReachability>(std::make_unique<FixedReachability>()); });
}
void Platform::SetNetwork(std::unique_ptr<NetworkReachability> network) { S().network = std::move(network); }

UrlOpener& Platform::Urls() {
    return Get(S().urls, [] { return std::unique_ptr<UrlOpener>(std::make_unique<SdlUrlOpener>()); });
}
void Platform::SetUrls(std::unique_ptr<UrlOpener> opener) { S().urls = std::move(opener); }

void Platform::Reset() { S() = Services{}; }

} // namespace engine::platform
