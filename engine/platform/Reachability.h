#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine::platform {

enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// Whether the internet may be reached, and how. A hint only: a request can still fail.
class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Current() const = 0;
};

// A fixed answer, "via local area network" unless changed (tests).
class FixedReachability final : public NetworkReachability {
public:
    explicit FixedReachability(Reachability value = Reachability::ViaLocalAreaNetwork) : value_(value) {}
    Reachability Current() const override { return value_; }
    void Set(Reachability value) { value_ = value; }

private:
    Reachability value_;
};

// The desktop answer from the machine's own tables: reachable via the local area network
// while a default route (IPv4 or IPv6) leads out through an interface that is up and is not
// the loopback; nothing is sent. Read again at most every CacheSeconds(). An override, when
// set, is answered instead.
class SystemReachability final : public NetworkReachability {
public:
    struct Sources {
        std::filesystem::path procNet = "/proc/net";   // holds "route" and "ipv6_route"
        // Whether the named interface is up and running (getifaddrs unless replaced).
        std::function<bool(const std::string& interfaceName)> interfaceUp;
    };

    SystemReachability();
    explicit SystemReachability(Sources sources);

    Reachability Current() const override;
    void SetOverride(std::optional<Reachability> value) { override_ = value; }
    static constexpr double CacheSeconds() { return 2.0; }

    // The reading itself, uncached.
    Reachability Read() const;
    // Interfaces with a usable default route in the text of /proc/net/route or ipv6_route.
    static std::vector<std::string> DefaultRouteInterfaces(const std::string& routeText);
    static std::vector<std::string> DefaultRouteInterfacesV6(const std::string& ipv6RouteText);

private:
    Sources sources_;
    std::optional<Reachability> override_;
    mutable std::optional<Reachability> cached_;
    mutable std::chrono::steady_clock::time_point readAt_;
};

} // namespace engine::platform
