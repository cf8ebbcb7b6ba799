/*
 * Finds the IPv4 address to show for a listener. LocalAddress passes a concrete bind address
 * through; for the wildcard it gathers the interfaces with ListNetworkInterfaces, which marks
 * those with a gateway, and lets PickLocalAddress choose. HostNameAddresses is handed over as a
 * function, so the name lookup runs only when no interface yields an address.
 */
#include "debugserver/LocalAddress.h"

#include <fstream>
#include <set>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>
#endif

namespace Brackenfold::DebugServer {
namespace {

bool IsLoopback(const std::string& address) { return address.rfind("127.", 0) == 0; }
// Link-local addresses are handed out when no server answered; they are never registered.
bool IsLinkLocal(const std::string& address) { return address.rfind("169.254.", 0) == 0; }

// Interfaces that carry a route through a gateway, from Linux's routing table.
std::set<std::string> InterfacesWithGateway() {
    // Stays empty when the routing table file cannot be opened. Then no interface counts as having
    // a gateway, and PickLocalAddress goes on to the host name's addresses.
    std::set<std::string> names;
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // heading
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway;
        unsigned flags = 0;
        if (!(fields >> name >> destination >> gateway >> std::hex >> flags)) continue;
        // The flags are hexadecimal text: "0003" has bit 0x2 set and counts when its gateway is
        // not all zeros, while "0001" does not.
        constexpr unsigned kGatewayFlag = 0x2;
        if ((flags & kGatewayFlag) && gateway != "00000000") names.insert(name);
    }
    return names;
}

} // namespace

std::string PickLocalAddress(const std::vector<NetworkInterface>& interfaces,
                             const std::function<std::vector<std::string>()>& hostAddresses) {
    auto eligible = [](const NetworkInterface& i) { return i.up && i.hasGateway; };
    for (const NetworkInterface& i : interfaces) {
        if (!eligible(i)) continue;
        for (const std::string& a : i.ipv4)
            if (!IsLoopback(a) && !IsLinkLocal(a)) return a;
    }
    // This pass also accepts link-local addresses. It is a separate loop so that an ordinary
    // address on a later interface still beats a link-local one on an earlier interface.
    for (const NetworkInterface& i : interfaces) {
        if (!eligible(i)) continue;
        for (const std::string& a : i.ipv4)
            if (!IsLoopback(a)) return a;
    }
    if (hostAddresses) {
        const std::vector<std::string> own = hostAddresses();
        if (!own.empty()) return own.front();
    }
    return "";
}

std::vector<NetworkInterface> ListNetworkInterfaces() {
    std::vector<NetworkInterface> out;
#if defined(__unix__) || defined(__APPLE__)
    const std::set<std::string> gateways = InterfacesWithGateway();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    // getifaddrs gives an entry per address, so an interface can appear several times. Entries are
    // merged by name, with the flags taken from the first one.
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_name) continue;
        NetworkInterface* entry = nullptr;
        for (NetworkInterface& known : out)
            if (known.name == it->ifa_name) entry = &known;
        if (!entry) {
            out.push_back({it->ifa_name, (it->ifa_flags & IFF_UP) != 0, (it->ifa_flags & IFF_LOOPBACK) != 0,
                           gateways.count(it->ifa_name) > 0, {}});
            // A later push_back may move the elements, so this pointer is looked up anew in each
            // round and not kept.
            entry = &out.back();
        }
        // ifa_addr may be null. An interface without an IPv4 address stays in the result with
        // `ipv4` empty.
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text))) entry->ipv4.push_back(text);
    }
    freeifaddrs(list);
#endif
    return out;
}

std::vector<std::string> HostNameAddresses() {
    std::vector<std::string> out;
#if defined(__unix__) || defined(__APPLE__)
    char host[256] = {};
    // The last byte of the zeroed buffer is left out of the size, so the name is terminated even
    // when it is cut off.
    if (gethostname(host, sizeof(host) - 1) != 0) return out;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0) return out;
    for (addrinfo* it = found; it; it = it->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(it->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text))) out.push_back(text);
    }
    freeaddrinfo(found);
#endif
    return out;
}

std::string LocalAddress(const std::string& bindAddress) {
    if (bindAddress != "0.0.0.0") return bindAddress;
    const std::string found = PickLocalAddress(ListNetworkInterfaces(), HostNameAddresses);
    return found.empty() ? bindAddress : found;
}

} // namespace Brackenfold::DebugServer
