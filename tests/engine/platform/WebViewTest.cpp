/*
 * Checks that web views report to their callbacks through the main thread's queue, and that page
 * texts survive the line format used between processes. Load only queues its results, so they
 * arrive when the test calls MainThread::Drain. The fixture's callbacks sort them into messages,
 * errors and loaded addresses. The protocol tests at the end need no view and work on plain
 * strings.
 */
#include "engine/platform/WebView.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebViewProtocol.h"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The test's thread takes the role of the main thread so that it may drain the queue. The
        // drain that follows clears work left by earlier tests.
        MainThread::MarkCurrentAsMain();
        MainThread::Drain();
    }
    void TearDown() override {
        // Runs whatever is still queued while the lists that the callbacks write to exist.
        MainThread::Drain();
        Platform::Reset();
    }
    WebViewCallbacks Recording() {
        // The callbacks are filled in by position: message, error, then page loaded.
        return {[this](const std::string& m) { messages.push_back(m); },
                [this](const std::string& e) { errors.push_back(e); },
                [this](const std::string& u) { loaded.push_back(u); }};
    }
    std::vector<std::string> messages, errors, loaded;
};

TEST_F(WebViewTest, ScriptedPageAnswersAfterTheLoadCallReturns) {
    // The platform hands back only the general interface, so the factory keeps this pointer for
    // the calls that play the page's part.
    ScriptedWebView* view = nullptr;
    Platform::SetWebViewFactory([&view] {
        auto made = std::make_unique<ScriptedWebView>();
        view = made.get();
        // The script plays the page and runs for each Load with the address asked for.
        view->SetScript([](ScriptedWebView& page, const std::string& url) {
            page.PageFinishes(url);
            page.PageSends("page-loaded");
        });
        return made;
    });
    auto web = Platform::CreateWebView();
    ASSERT_EQ(web.get(), view);
    web->Init(Recording(), WebViewOptions{});
    web->Load("https://example.org/html/index.html");
    // Nothing may arrive inside Load itself, so a caller can finish its own set-up first.
    EXPECT_TRUE(loaded.empty());
    MainThread::Drain();
    EXPECT_EQ(loaded, (std::vector<std::string>{"https://example.org/html/index.html"}));
    EXPECT_EQ(messages, (std::vector<std::string>{"page-loaded"}));
    web->EvaluateScript("load()");
    web->SetVisible(true);
    // No Drain follows these two calls: what the page sends outside its script reaches the
    // callbacks at once.
    view->PageSends("handle-link:https://example.org/app");
    view->PageFails("offline");
    EXPECT_EQ(view->Scripts(), (std::vector<std::string>{"load()"}));
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(messages.back(), "handle-link:https://example.org/app");
    EXPECT_EQ(errors, (std::vector<std::string>{"offline"}));
}

TEST_F(WebViewTest, NothingArrivesForAViewThatIsGone) {
    auto web = std::make_unique<ScriptedWebView>();
    web->SetScript([](ScriptedWebView& page, const std::string& url) { page.PageFinishes(url); });
    web->Init(Recording(), WebViewOptions{});
    web->Load("file:///data/index.html");
    // The results of Load are still queued when the view goes. The queued work has to notice this
    // and drop them, or it would use a destroyed object.
    web.reset();
    MainThread::Drain();
    EXPECT_TRUE(loaded.empty());

    // The same rule is checked for the desktop view, which queues its report without any script.
    auto desktop = std::make_unique<DesktopWebView>();
    desktop->Init(Recording(), WebViewOptions{});
    desktop->Load("file:///data/index.html");
    desktop.reset();
    MainThread::Drain();
    EXPECT_TRUE(loaded.empty());
}

TEST_F(WebViewTest, DesktopStandInLogsTheAddressAndReportsTheLoad) {
    // No factory is set here, so this is the platform's default view.
    auto web = Platform::CreateWebView();
    web->Init(Recording(), WebViewOptions{});
    LogCapture log;
    web->Load("http://example.org/crosspromotionaltool/html/index.html?bundle=x");
    // The address is logged during Load, while the load report still waits for the drain.
    EXPECT_TRUE(log.Contains("http://example.org/crosspromotionaltool/html/index.html?bundle=x"));
    MainThread::Drain();
    EXPECT_EQ(loaded.size(), 1u);
}

// Page texts cross the process boundary one line each, whatever they hold.
TEST(WebViewProtocol, PayloadsSurviveTheLineFormat) {
    namespace proto = webviewprotocol;
    // The texts include line breaks, a backslash at the very end and nothing at all, the cases
    // where escaping or splitting is most likely to lose something.
    for (std::string text : {std::string("back-pressed"), std::string("handle-link:https://a.example/x?y=1&z=2"),
                             std::string("two\nlines\r\nand \\ a backslash\\"), std::string("ends in \\"),
                             std::string("ünïcode ✓"), std::string()}) {
        const std::string line = proto::Line("message", text);
        // The first line break must be the last character, so the payload can't be read as two
        // messages.
        ASSERT_EQ(line.find('\n'), line.size() - 1) << text;
        auto [word, payload] = proto::Split(line.substr(0, line.size() - 1));
        EXPECT_EQ(word, "message");
        EXPECT_EQ(payload, text);
    }
    // A word on its own has an empty payload. In the next line only the first space splits, so the
    // four numbers stay together, and the trailing carriage return is dropped.
    EXPECT_EQ(proto::Split("show"), (std::pair<std::string, std::string>{"show", ""}));
    EXPECT_EQ(proto::Split("place 1 2 3 4\r").second, "1 2 3 4");
}

} // namespace
} // namespace engine::platform
