/*
 * Checks which of a machine's addresses is chosen for display and how device figures are turned
 * into text. The address rule is a plain function fed with made-up interfaces and host addresses,
 * so the table needs no real network. The figures test writes values into the platform's shared
 * facts, reads them through ProjectInfo and puts the old values back.
 */
#include <gtest/gtest.h>

#include "debugserver/LocalAddress.h"
#include "debugserver/ProjectInfo.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"

namespace {

using Brackenfold::DebugServer::NetworkInterface;
using Brackenfold::DebugServer::PickLocalAddress;

// One made-up machine: its interfaces, the addresses its host name gives, and the address that
// should be shown.
struct AddressCase {
    const char* name;
    std::vector<NetworkInterface> interfaces;
    std::vector<std::string> host;
    const char* expected;
};

class LocalAddressRule : public ::testing::TestWithParam<AddressCase> {};

// The host addresses are handed over as a function that returns the row's list.
TEST_P(LocalAddressRule, PicksTheAddressToShow) {
    const AddressCase& c = GetParam();
    const std::string got = PickLocalAddress(c.interfaces, [&] { return c.host; });
    EXPECT_EQ(got, c.expected);
}

// The three flags are, in order, up, loopback and has a gateway, as the rows below use them.
const NetworkInterface kLoop{"lo", true, true, false, {"127.0.0.1"}};

// In the first row docker0 is up but has no gateway, so eth0 wins with the first of its two
// addresses and the host list is not used. 169.254 addresses are link-local and serve only when no
// interface with a gateway has a better one. Without any gateway the first host address is taken,
// and with no host address the answer is empty.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, LocalAddressRule,
    ::testing::Values(
        AddressCase{"FirstRoutableOfAnInterfaceWithGateway",
                    {kLoop, {"docker0", true, false, false, {"172.17.0.1"}}, {"eth0", true, false, true, {"192.168.1.20", "10.0.0.5"}}},
                    {"10.9.9.9"},
                    "192.168.1.20"},
        AddressCase{"LinkLocalSkippedWhileARoutableOneExists",
                    {{"wlan0", true, false, true, {"169.254.3.4"}}, {"eth0", true, false, true, {"192.168.1.20"}}},
                    {},
                    "192.168.1.20"},
        AddressCase{"LinkLocalWhenNothingElse",
                    {{"wlan0", true, false, true, {"169.254.3.4"}}},
                    {"10.9.9.9"},
                    "169.254.3.4"},
        AddressCase{"DownInterfaceIgnored",
                    {{"eth0", false, false, true, {"192.168.1.20"}}, {"eth1", true, false, true, {"10.1.2.3"}}},
                    {},
                    "10.1.2.3"},
        AddressCase{"WithoutGatewayTheHostNameDecides",
                    {kLoop, {"eth0", true, false, false, {"192.168.1.20"}}},
                    {"10.9.9.9", "10.9.9.10"},
                    "10.9.9.9"},
        AddressCase{"NothingAtAll", {kLoop}, {}, ""}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// The device figures reach the project information as the debug page shows them.
TEST(ProjectInfoFigures, DensityMemoryAndTextureLimitFromThePlatform) {
    auto& facts = engine::platform::Platform::Facts();
    // The facts are shared by the whole process, so the current figures are kept for the last line
    // to restore. The checks between are EXPECTs, which do not leave the function, so a failed one
    // cannot skip that.
    const float dpi = facts.ScreenDpi();
    const int ram = facts.SystemMemoryMB(), vram = facts.GraphicsMemoryMB(), texture = facts.MaxTextureSize();
    facts.SetDeviceFigures(141.5f, 16000, 512, 16384);
    const auto info = Brackenfold::DebugServer::ProjectInfo::Current();
    EXPECT_EQ(info.DPI, "141.5dpi");
    EXPECT_EQ(info.systemMemorySize, "RAM: 16000MB");
    EXPECT_EQ(info.graphicsMemory, "VRAM: 512MB");
    EXPECT_EQ(info.maxTextureSize, "16384px");
    // Without a window or renderer SDL still knows the machine's memory.
    facts.ReadDeviceFigures(nullptr, nullptr);
    EXPECT_GT(facts.SystemMemoryMB(), 0);
    EXPECT_EQ(facts.ScreenDpi(), 0.f);
    // A density of zero is still shown, without decimals, instead of an empty field.
    EXPECT_EQ(Brackenfold::DebugServer::ProjectInfo::Current().DPI, "0dpi");
    facts.SetDeviceFigures(dpi, ram, vram, texture);
}

} // namespace
