/*
 * Checks how SystemReachability decides from the Linux route tables whether there is a way out.
 * The tests write their own tables into a temporary folder and pass it in with a function that
 * says which interfaces are up. Read looks at the tables each time, while Current answers from an
 * override if one is set and otherwise from a reading kept for a short while.
 */
#include "engine/platform/Reachability.h"

#include "engine/core/Files.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace engine::platform {
namespace {

// The IPv4 table starts with this line of column names, which must not be taken for a route. The
// IPv6 table has none.
constexpr const char* kHeading = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// The zero destination with prefix length 00 makes this a default route, and the lowest bit of its
// flags marks it as up.
const std::string kV6Default = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                               "fe800000000000000000000000000001 00000400 00000001 00000000 00000003     wlan0\n";
// Also a default route by destination and prefix, but its flags lack the up bit and it sits on the
// loopback interface, so it leads nowhere.
const std::string kV6Unreachable = "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
                                   "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
// The prefix length is 0x40, or 64 bits, so this covers a single network and is no default route.
const std::string kV6LinkLocal = "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 "
                                 "00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n";

struct RouteCase {
    const char* name;
    std::string v4, v6;
    std::set<std::string> up;   // interfaces that are up
    Reachability expected;
};

class SystemReachabilityTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(SystemReachabilityTest, AnswersFromTheRouteTables) {
    const RouteCase& c = GetParam();
    TempFolder proc;
    // A table without rows is not written at all, so the reader also has to cope with a file that
    // doesn't exist.
    if (!c.v4.empty()) {
        ASSERT_TRUE(WriteFileAtomic(proc.Path() / "route", kHeading + c.v4));
    }
    if (!c.v6.empty()) {
        ASSERT_TRUE(WriteFileAtomic(proc.Path() / "ipv6_route", c.v6));
    }
    // The set is copied into the function, so the object doesn't depend on the case it came from.
    SystemReachability reach({proc.Path(), [up = c.up](const std::string& name) { return up.count(name) > 0; }});
    EXPECT_EQ(reach.Read(), c.expected);
    EXPECT_EQ(reach.Current(), c.expected);
}

// In the IPv4 flags 1 means up and 2 means gateway: 0003 is a working route out, while 0002 is one
// that is not up. A default route counts only if it is up, its interface is up and that interface
// is not the loopback, and each negative case breaks one of these or has no default route.
INSTANTIATE_TEST_SUITE_P(
    Tables, SystemReachabilityTest,
    ::testing::Values(
        RouteCase{"DefaultRouteOut", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", "", {"eth0"},
                  Reachability::ViaLocalAreaNetwork},
        RouteCase{"OnlyTheLocalSubnet", "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", "", {"eth0"},
                  Reachability::NotReachable},
        RouteCase{"DefaultRouteOnAnInterfaceThatIsDown", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n",
                  "", {}, Reachability::NotReachable},
        RouteCase{"DefaultRouteNotUp", "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", {"eth0"},
                  Reachability::NotReachable},
        RouteCase{"LoopbackOnly", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", kV6Unreachable, {"lo"},
                  Reachability::NotReachable},
        RouteCase{"Ipv6DefaultOnly", "", kV6LinkLocal + kV6Default + kV6Unreachable, {"wlan0", "eth0"},
                  Reachability::ViaLocalAreaNetwork},
        RouteCase{"GarbledLinesAreSkipped", "eth0 zz 0 0003\n\n \x01\x02 garbage\n", "short line\n", {"eth0"},
                  Reachability::NotReachable},
        RouteCase{"NoTablesAtAll", "", "", {"eth0"}, Reachability::NotReachable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemReachability, OverrideWinsAndReadsAreCachedBriefly) {
    TempFolder proc;
    ASSERT_TRUE(WriteFileAtomic(proc.Path() / "route", std::string(kHeading)));
    int reads = 0;
    // The comma operator counts the call and then answers that the interface is up.
    SystemReachability reach({proc.Path(), [&reads](const std::string&) { return ++reads, true; }});
    EXPECT_EQ(reach.Current(), Reachability::NotReachable);
    // A route that appears within the cache time is seen on a later reading.
    ASSERT_TRUE(WriteFileAtomic(proc.Path() / "route",
                                std::string(kHeading) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"));
    EXPECT_EQ(reach.Current(), Reachability::NotReachable);
    // The first reading had no route to ask about and the second answer came from the cache, so
    // the function was never called.
    EXPECT_EQ(reads, 0);
    // Read goes past the cache and does not refresh it. If it did, the last check of this test
    // would see the new route.
    EXPECT_EQ(reach.Read(), Reachability::ViaLocalAreaNetwork);

    reach.SetOverride(Reachability::NotReachable);
    EXPECT_EQ(reach.Current(), Reachability::NotReachable);
    // No table in these tests gives this value, so it can come only from the override.
    reach.SetOverride(Reachability::ViaCarrierDataNetwork);
    EXPECT_EQ(reach.Current(), Reachability::ViaCarrierDataNetwork);
    reach.SetOverride(std::nullopt);
    EXPECT_EQ(reach.Current(), Reachability::NotReachable);   // still the cached reading
}

// This machine's own tables read without error (the answer depends on the machine).
TEST(SystemReachability, ReadsThisMachine) {
    SystemReachability reach;
    const Reachability r = reach.Current();
    // Either answer is fine, but a carrier network must not be reported without an override.
    EXPECT_TRUE(r == Reachability::NotReachable || r == Reachability::ViaLocalAreaNetwork);
}

} // namespace
} // namespace engine::platform
