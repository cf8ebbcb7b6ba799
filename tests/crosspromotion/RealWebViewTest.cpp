// The shipped offline page in the real desktop web view (a WebKit window under a private
// Xvfb), driven through the tool as the game drives it.
#include "CrossPromoFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/HostedWebView.h"
#include "engine/platform/Platform.h"
#include "support/VirtualDisplay.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace crosspromotest {
namespace {
namespace fs = std::filesystem;
using engine::platform::HostedWebView;
using engine::platform::Platform;

int OpenDescriptors() {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) n += entry.path().filename() != "." ? 1 : 0;
    return n;
}

class HostedViewTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        Serve("/html/index.html", {404, "gone", "", false});   // the server is down: the offline copy
    }
    // Frames on the game clock, with real time for the page between them, until `done`.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        return done();
    }
    static HostedWebView* Hosted() {
        auto* manager = cp::CrossPromotionalWebViewManager::Current();
        return manager ? dynamic_cast<HostedWebView*>(manager->WebView()) : nullptr;
    }

};

class RealWebViewTest : public HostedViewTest {
protected:
    void SetUp() override {
        HostedViewTest::SetUp();
        if (HasFatalFailure()) return;
        if (!fs::exists(program)) GTEST_SKIP() << "no web view host was built (WebKitGTK missing)";
        if (!display.Start()) GTEST_SKIP() << "no Xvfb to open a window on";
        Platform::SetWebViewFactory([this] { return std::make_unique<HostedWebView>(program); });
    }
    const fs::path program = fs::path(GAME_BINARY_DIR) / "webview_host";
    testsupport::VirtualDisplay display;
};

TEST_F(RealWebViewTest, OfflinePageLoadsAndItsBackControlClosesTheTool) {
    const int descriptors = OpenDescriptors();
    Tool().OpenWebview([this] { ++openedCallbacks; });
    ASSERT_TRUE(RunUntil([] { return Hosted() != nullptr; }));
    HostedWebView* view = Hosted();
    const pid_t child = view->ChildPid();
    ASSERT_GT(child, 0);

    // The page reports its load and its own "page-loaded"; the tool slides it in.
    ASSERT_TRUE(RunUntil([this] { return log->Contains("CallFromJS[page-loaded]") && log->Contains("CallOnLoaded[file://"); }))
        << "the page did not load in the real view";
    EXPECT_EQ(openedCallbacks, 2);   // once for the load, once for the page's own message
    EXPECT_FALSE(view->FellBack());
    EXPECT_EQ(events.closed, 0);

    // The page's back control, used inside the page, sends its close message to the tool.
    view->EvaluateScript("document.getElementById('back').click()");
    ASSERT_TRUE(RunUntil([this] { return events.closed == 1; })) << "the page's close message did not arrive";
    EXPECT_TRUE(log->Contains("CallFromJS[back-pressed]"));
    EXPECT_EQ(Hosted(), nullptr);
    EXPECT_EQ(cp::CrossPromotionalWebViewManager::Current(), nullptr);
    // The page's process is gone and reaped, and nothing of the channel is left open.
    EXPECT_EQ(kill(child, 0), -1);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    EXPECT_TRUE(opened.empty());
}

TEST_F(HostedViewTest, AMissingHostFallsBackToTheStandInAndStillCloses) {
    Platform::SetWebViewFactory([] { return std::make_unique<HostedWebView>("/nonexistent/webview_host"); });
    Tool().OpenWebview([this] { ++openedCallbacks; });
    ASSERT_TRUE(RunUntil([this] { return openedCallbacks >= 1; }));
    ASSERT_NE(Hosted(), nullptr);
    EXPECT_TRUE(Hosted()->FellBack());
    EXPECT_EQ(log->Count("Web view: the page program /nonexistent/webview_host is missing"), 1);
    engine::input::Input::InjectBackKey();
    ASSERT_TRUE(RunUntil([this] { return events.closed == 1; }, 5));
    EXPECT_EQ(Hosted(), nullptr);
}

} // namespace
} // namespace crosspromotest
