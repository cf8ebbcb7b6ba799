/*
 * Checks how the tool decides between the online page and its offline copy, and where its settings
 * come from. A probe requests the page and reports two flags through a callback: whether the
 * server is usable and whether the page was empty. The callback may come some frames later, so the
 * tests step until an optional value is filled. Most cases talk to the fixture's local server,
 * while the placeholder test swaps in a client that counts requests. The settings tests change the
 * file on disk before they fetch the tool, since it reads its values from there.
 */
#include "CrossPromoFixture.h"

#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Platform.h"

#include <optional>

namespace crosspromotest {
namespace {

// The name also becomes part of the test's name. The last two fields are the flags the callback
// must deliver.
struct ProbeCase {
    const char* name;
    PageAnswer answer;       // for /html/index.html
    bool refused;            // point the tool at a closed port instead
    bool online;
    bool emptyPage;
};


using A = PageAnswer;

class ProbeTest : public CrossPromoTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ProbeTest, ProbeOutcome) {
    const ProbeCase& c = GetParam();
    Serve("/html/index.html", c.answer);
    Serve("/page.html", {200, "<html>moved here</html>", "", false});
    auto& tool = Tool();
    // Kept short so that the case whose answer does not come ends quickly.
    tool.ProbeTimeoutSeconds = 0.3;
    engine::platform::HttpListener closed;
    if (c.refused) {
        // Starting and stopping a listener yields a port number on which nothing listens any more,
        // so a connection to it is refused.
        ASSERT_TRUE(closed.Start({}, [](const auto&, auto&) {}));
        const int port = closed.Port();
        closed.Stop();
        tool.BaseServerURL = "http://127.0.0.1:" + std::to_string(port) + "/crosspromotionaltool";
    }
    // Empty means that no answer has come, which differs from an answer of two false flags.
    std::optional<std::pair<bool, bool>> result;
    int calls = 0;
    tool.CheckIfOffline([&](bool online, bool emptyPage) {
        result = {online, emptyPage};
        ++calls;
    });
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }));
    // A few extra frames would expose a second callback for the same probe.
    Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result->first, c.online) << c.name;
    EXPECT_EQ(result->second, c.emptyPage) << c.name;
    if (!c.refused) {
        // The probe asks for the page itself, without a query.
        ASSERT_FALSE(RequestedPaths().empty());
        // The first request is the one to check, because the redirect case goes on to ask for a
        // second page.
        EXPECT_EQ(RequestedPaths().front(), "/crosspromotionaltool/html/index.html");
    }
}

// A redirect is followed and judged by its target. Error statuses count as offline even though
// they carry a body, while a 200 with no body is online but empty.
INSTANTIATE_TEST_SUITE_P(Outcomes, ProbeTest, ::testing::Values(
    ProbeCase{"ok", A{200, "<html></html>", "", false}, false, true, false},
    ProbeCase{"redirect", A{302, "moved", "/page.html", false}, false, true, false},
    ProbeCase{"missing", A{404, "not found page", "", false}, false, false, false},
    ProbeCase{"server error", A{500, "broken", "", false}, false, false, false},
    ProbeCase{"empty", A{200, "", "", false}, false, true, true},
    ProbeCase{"time-out", A{200, "", "", true}, false, false, false},
    ProbeCase{"refused", A{}, true, false, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest names may hold letters, digits and underscores, so "time-out" becomes
        // "time_out". The cast matters because isalnum is undefined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(CrossPromoTest, PageAddressJoinsBaseAndPageWithOneSlash) {
    auto& tool = Tool();
    tool.BaseServerURL = "http://host.example/tool";
    EXPECT_EQ(tool.GetWebviewURL(), "http://host.example/tool/html/index.html");
    tool.BaseServerURL = "http://host.example/tool/";
    EXPECT_EQ(tool.GetWebviewURL(), "http://host.example/tool/html/index.html");
}

TEST_F(CrossPromoTest, BaseAddressAndIdentifierComeFromTheSettings) {
    auto* tool = cp::CrossPromotionalToolManager::Instance();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->BaseServerURL, "http://www.orvex.example/crosspromotionaltool");
    // With true the override wins once it is set; until then the identifier from the settings is
    // returned. With false the override is ignored.
    EXPECT_EQ(tool->GetMyBundleID(true), "com.brackenfold.run");
    tool->OverrideBundleID = "com.other.app";
    EXPECT_EQ(tool->GetMyBundleID(true), "com.other.app");
    EXPECT_EQ(tool->GetMyBundleID(false), "com.brackenfold.run");
}

TEST_F(CrossPromoTest, MissingSettingsAreLoggedAndThePageGoesOffline) {
    std::filesystem::remove(dir / "assets/Resources/CrossPromotionalTool/ToolSettings.json");
    auto* tool = cp::CrossPromotionalToolManager::Instance();
    EXPECT_TRUE(log->Contains("Cross-promotion settings missing"));
    // With an empty base the address shrinks to the page's path, which the probe below must report
    // as offline.
    EXPECT_EQ(tool->GetWebviewURL(), "/html/index.html");
    std::optional<bool> online;
    tool->CheckIfOffline([&](bool on, bool) { online = on; });
    ASSERT_TRUE(StepUntil([&] { return online.has_value(); }));
    EXPECT_FALSE(*online);
}

// Counts requests instead of sending them.
class CountingHttp final : public engine::platform::HttpClient {
public:
    // The counter belongs to the test, so the total can still be read after the client has been
    // handed to the platform.
    explicit CountingHttp(int& count) : count_(count) {}
    void Get(const std::string&, double, Callback callback) override {
        ++count_;
        engine::platform::HttpResult r;
        r.ok = true;
        r.status = 200;
        r.body = "<html></html>";
        // Answers before Get returns, with a status and body that read as online. A probe that
        // reports offline in this test therefore did not get its verdict from here.
        callback(r);
    }

private:
    int& count_;
};

// While the page server is unset or a placeholder, the tool asks nothing of the network and
// shows its offline copy.
TEST_F(CrossPromoTest, APlaceholderServerIsNeverAsked) {
    int requests = 0;
    // Replaces the client before the tool is used, so a real connection is not needed even for the
    // loopback address.
    engine::platform::Platform::SetHttp(std::make_unique<CountingHttp>(requests));
    auto* tool = cp::CrossPromotionalToolManager::Instance();
    for (const char* base : {"http://www.orvex.example/crosspromotionaltool", "", "https://promo.example.org/x",
                             "http://127.0.0.1:9/tool"}) {
        SCOPED_TRACE(base);
        tool->BaseServerURL = base;
        std::optional<bool> online;
        tool->CheckIfOffline([&](bool on, bool) { online = on; });
        ASSERT_TRUE(StepUntil([&] { return online.has_value(); }));
        // The loopback address is the one real server among the four, so it alone may be online,
        // and the total below is one request.
        EXPECT_EQ(*online, std::string(base).find("127.0.0.1") != std::string::npos);
    }
    EXPECT_EQ(requests, 1);
}

TEST_F(CrossPromoTest, AWrongTypedSettingIsLoggedAndTheRestRead) {
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "assets/Resources/CrossPromotionalTool/ToolSettings.json",
                                        R"({"BaseServerURL": 12, "AppIdentifier": "com.brackenfold.run"})"));
    // Drops what was cached, so that the rewritten file is the one read.
    engine::assets::Resources::ClearCache();
    auto* tool = cp::CrossPromotionalToolManager::Instance();
    EXPECT_TRUE(log->Contains("\"BaseServerURL\" is not a text"));
    EXPECT_EQ(tool->GetMyBundleID(false), "com.brackenfold.run");
    // The number 12 is not converted to text: the field keeps its empty value while the identifier
    // beside it is still read.
    EXPECT_EQ(tool->BaseServerURL, "");
}

TEST(OutsideAddress, Placeholders) {
    using engine::platform::IsPlaceholderAddress;
    // The host decides, whatever surrounds it: scheme, user name, port, path, letter case and
    // leading subdomains make no difference. An empty address counts as a placeholder too.
    for (const char* yes : {"", "www.orvex.example", "http://www.orvex.example/x", "https://certification.example.org/a",
                            "http://EXAMPLE.COM", "http://a.b.example.net:80/", "http://x.invalid", "http://user@host.example/"})
        EXPECT_TRUE(IsPlaceholderAddress(yes)) << yes;
    // The reserved name must end the host and begin at a dot: example.org.uk has a further label,
    // and notexample.com merely ends in the same letters.
    for (const char* no : {"https://www.brackenfold.org/privacy", "http://127.0.0.1:8080/", "http://example.org.uk/",
                           "http://notexample.com/"})
        EXPECT_FALSE(IsPlaceholderAddress(no)) << no;
}

} // namespace
} // namespace crosspromotest
