/*
 * Decides whether the machine has a way out to the internet by parsing the kernel's IPv4 and IPv6
 * route tables. Current() answers from the override, then from a recent reading, and otherwise
 * calls Read(). Read() collects the interfaces that carry a default route and asks interfaceUp
 * about them in turn until one is up. The parsers are static and work on plain text, so they can
 * run without the real tables.
 */
#include "engine/platform/Reachability.h"

#include "engine/core/Files.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <sstream>
#include <vector>

namespace engine::platform {
namespace {

constexpr unsigned long kRouteUp = 0x0001;       // RTF_UP
constexpr unsigned long kRouteReject = 0x0200;   // RTF_REJECT: an "unreachable" route

// The whole text must be hex: "00G1" stops after two digits, so `used` is 2 of 4 and it fails.
// `out` may be changed even then.
bool HexValue(const std::string& text, unsigned long& out) {
    if (text.empty() || text.size() > 16) return false;
    try {
        size_t used = 0;
        out = std::stoul(text, &used, 16);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Flags 0003 pass, while 0201 fails because the reject bit is set as well.
bool Usable(const std::string& iface, unsigned long flags) {
    return iface != "lo" && !iface.empty() && (flags & kRouteUp) && !(flags & kRouteReject);
}

bool InterfaceUpByFlags(const std::string& name) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;   // cannot tell: trust the route
    bool up = false;
    // getifaddrs may list a name several times, once per address, so one matching entry is enough.
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_name && name == a->ifa_name && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
            !(a->ifa_flags & IFF_LOOPBACK))
            up = true;
    freeifaddrs(list);
    return up;
}

} // namespace

std::vector<std::string> SystemReachability::DefaultRouteInterfaces(const std::string& routeText) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ..., one route a line after a heading.
    std::vector<std::string> out;
    std::istringstream lines(routeText);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string iface, destination, gateway, flags, refs, use, metric, mask;
        if (!(f >> iface >> destination >> gateway >> flags >> refs >> use >> metric >> mask)) continue;
        unsigned long dest = 1, fl = 0, m = 1;
        if (!HexValue(destination, dest) || !HexValue(flags, fl) || !HexValue(mask, m)) continue;
        // Both must be zero: destination 00000000 with mask 00000080 covers only half the address
        // space and is no default route.
        if (dest == 0 && m == 0 && Usable(iface, fl)) out.push_back(iface);
    }
    return out;
}

std::vector<std::string> SystemReachability::DefaultRouteInterfacesV6(const std::string& text) {
    // destination prefix source prefix next-hop metric refcnt use flags iface
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream f(line);
        std::string dest, prefix, src, srcPrefix, hop, metric, refs, use, flags, iface;
        if (!(f >> dest >> prefix >> src >> srcPrefix >> hop >> metric >> refs >> use >> flags >> iface)) continue;
        unsigned long fl = 0, len = 1;
        // The address is compared as text because its 32 digits exceed HexValue's limit of 16.
        if (dest != std::string(32, '0') || !HexValue(prefix, len) || len != 0 || !HexValue(flags, fl)) continue;
        if (Usable(iface, fl)) out.push_back(iface);
    }
    return out;
}

SystemReachability::SystemReachability() : SystemReachability(Sources{}) {}

SystemReachability::SystemReachability(Sources sources) : sources_(std::move(sources)) {
    // Filled in here so that Read() can call it without a check.
    if (!sources_.interfaceUp) sources_.interfaceUp = InterfaceUpByFlags;
}

Reachability SystemReachability::Read() const {
    std::vector<std::string> ifaces;
    // A table that cannot be read adds no interfaces; the other one still counts.
    if (auto v4 = ReadFile(sources_.procNet / "route")) ifaces = DefaultRouteInterfaces(*v4);
    if (auto v6 = ReadFile(sources_.procNet / "ipv6_route"))
        for (auto& name : DefaultRouteInterfacesV6(*v6)) ifaces.push_back(name);
    for (const std::string& name : ifaces)
        if (sources_.interfaceUp(name)) return Reachability::ViaLocalAreaNetwork;
    return Reachability::NotReachable;
}

Reachability SystemReachability::Current() const {
    if (override_) return *override_;
    const auto now = std::chrono::steady_clock::now();
    // Strictly greater: a reading exactly 2.0 s old is still used.
    if (!cached_ || now - readAt_ > std::chrono::duration<double>(CacheSeconds())) {
        cached_ = Read();
        readAt_ = now;
    }
    return *cached_;
}

} // namespace engine::platform
