#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Brackenfold::DebugServer {

// One network interface as the local-address rule sees it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasGateway = false;          // some route leaves through it via a gateway
    std::vector<std::string> ipv4;    // its IPv4 addresses, in the system's order
};

// Among the interfaces that are up and have a gateway: the first IPv4 address that is not a
// loopback address and can be registered in a name service (not link-local); else the first
// non-loopback IPv4 address of such an interface; else the first address the name service
// gives for this host's own name (`hostAddresses`), else "".
std::string PickLocalAddress(const std::vector<NetworkInterface>& interfaces,
                             const std::function<std::vector<std::string>()>& hostAddresses);

// This machine's interfaces (addresses from getifaddrs, gateways from the routing table).
std::vector<NetworkInterface> ListNetworkInterfaces();
// The IPv4 addresses the name service gives for this host's name.
std::vector<std::string> HostNameAddresses();

// The address to show for a listener bound to `bindAddress`: itself, unless it is the
// wildcard, when PickLocalAddress over this machine (else the wildcard).
std::string LocalAddress(const std::string& bindAddress);

} // namespace Brackenfold::DebugServer
