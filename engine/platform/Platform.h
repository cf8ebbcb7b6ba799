#pragma once
#include <memory>

namespace engine::platform {

class HttpClient;
class NetworkReachability;
class Preferences;
class UrlOpener;

// The platform services in use. Each getter returns the current service, creating the
// desktop implementation or stand-in on first use; Set... replaces it (tests, the game's
// start-up). Main thread only; a replaced service is destroyed at once, so nobody may keep
// a reference across a Set or Reset.
class Platform final {
public:
    // Stored in the persistent data folder as it is when first used.
    static Preferences& Prefs();
    static void SetPrefs(std::unique_ptr<Preferences> prefs);

    static HttpClient& Http();
    static void SetHttp(std::unique_ptr<HttpClient> http);

    static NetworkReachability& Network();
    static void SetNetwork(std::unique_ptr<NetworkReachability> network);

    static UrlOpener& Urls();
    static void SetUrls(std::unique_ptr<UrlOpener> opener);

    // Drops every service; the next use creates the defaults again.
    static void Reset();
};

} // namespace engine::platform
