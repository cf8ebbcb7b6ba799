/*
 * Follows the online page from opening to closing. An opening first asks the server, then gives
 * the web view its address; the page stays hidden until it reports that it has loaded, slides up,
 * and slides out again before the close event fires. The tests play the page's part through the
 * scripted view with PageFinishes and PageSends. Times are given in frames, 60 to the second, so
 * 31 * 60 means 31 seconds.
 */
#include "CrossPromoFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"

namespace crosspromotest {
namespace {

using engine::platform::Platform;

class PageTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        Serve("/html/index.html", {200, "<html>more apps</html>", "", false});
        auto bridge = std::make_unique<engine::platform::DesktopAndroidBridge>();
        // Fixes the device language, so the locale in the page's address does not depend on the
        // machine running the tests.
        bridge->SetLanguageOverride("fr_FR");
        Platform::SetAndroid(std::move(bridge));
    }
};

TEST_F(PageTest, OnlinePageCarriesBundleLocaleAndPlatform) {
    ASSERT_TRUE(OpenPage());
    EXPECT_EQ(events.opened, 1);
    EXPECT_EQ(View()->LoadedUrls(), std::vector<std::string>{ServerBase() +
                                                           "/html/index.html?bundle=com.brackenfold.run&locale=fr_FR&platform=google"});
    EXPECT_TRUE(log->Contains("Loading with url: " + ServerBase() + "/html/index.html?bundle="));
    EXPECT_TRUE(View()->Initialised());
    EXPECT_FALSE(View()->Options().transparent);
    EXPECT_TRUE(View()->Options().zoom);
    EXPECT_EQ(View()->CookieClears(), 1);
    EXPECT_FALSE(View()->Visible());   // hidden until the page has loaded
}

TEST_F(PageTest, OverrideBundleIdIsSentAsBundle) {
    // Tool() runs its setup on this first call, so the override is written after the setup and
    // before the address is built.
    Tool().OverrideBundleID = "com.other.app";
    ASSERT_TRUE(OpenPage());
    EXPECT_NE(View()->LoadedUrls().front().find("?bundle=com.other.app&"), std::string::npos);
}

TEST_F(PageTest, FinishedLoadSlidesThePageUpAndCallsLoad) {
    ASSERT_TRUE(OpenPage());
    auto* view = View();
    const int height = Platform::Facts().ScreenHeight();
    view->PageFinishes("page");
    // No frame has passed since the page reported, so the script call, the callback and the
    // showing all happen within that report.
    EXPECT_TRUE(log->Contains("CallOnLoaded[page]"));
    EXPECT_EQ(view->Scripts(), std::vector<std::string>{"load()"});
    EXPECT_EQ(openedCallbacks, 1);
    EXPECT_TRUE(view->Visible());
    // The first frame of the slide puts the page a screen below; it then rises to 0.
    EXPECT_EQ(view->Margins().top, height);
    // Equal and opposite margins move the page without resizing it: on a screen 1000 high, 1000 -
    // 1000 + 1000 leaves the page 1000 high.
    EXPECT_EQ(view->Margins().bottom, -height);
    Step(9);
    EXPECT_GT(view->Margins().top, 0);
    EXPECT_LT(view->Margins().top, height);
    Step(20);
    EXPECT_EQ(view->Margins().top, 0);
    EXPECT_EQ(view->Margins().bottom, 0);
    // A loaded page is not closed by the load time-out.
    Step(31 * 60);
    EXPECT_EQ(events.closed, 0);
    EXPECT_TRUE(cp::CrossPromotionalWebViewManager::Showing());
}

TEST_F(PageTest, PageLoadedMessageShowsThePage) {
    ASSERT_TRUE(OpenPage());
    View()->PageSends("page-loaded");
    EXPECT_TRUE(log->Contains("CallFromJS[page-loaded]"));
    EXPECT_EQ(openedCallbacks, 1);
    EXPECT_TRUE(View()->Visible());
    // A page that sends this message itself gets no load() call, unlike one whose finished load
    // was reported by the view.
    EXPECT_TRUE(View()->Scripts().empty());
    Step(31 * 60);
    EXPECT_EQ(events.closed, 0);
}

TEST_F(PageTest, BackPressedSlidesOutAndCloses) {
    ASSERT_TRUE(OpenAndShowPage());
    auto* view = View();
    view->PageSends("back-pressed");
    view->PageSends("back-pressed");   // a second press while closing changes nothing
    Step(5);
    // Part of the way out the page is still sliding, and the close event has to wait until the
    // slide is over.
    EXPECT_GT(view->Margins().top, 0);
    EXPECT_EQ(events.closed, 0);
    Step(30);
    EXPECT_EQ(events.closed, 1);
    EXPECT_EQ(cp::CrossPromotionalWebViewManager::Current(), nullptr);
    EXPECT_FALSE(cp::CrossPromotionalWebViewManager::Showing());
    // Both objects must be gone as well, not just hidden, so that the next opening starts afresh.
    EXPECT_EQ(engine::GameObject::Find("CrossPromotionalWebView"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("CrossPromotionalWebViewManager"), nullptr);
}

TEST_F(PageTest, BackKeyClosesAnOpenPageAndIsIgnoredOtherwise) {
    // The tool exists but has no page open, so this key press must not count as a close.
    Tool();
    engine::input::Input::InjectBackKey();
    Step(40);
    EXPECT_EQ(events.closed, 0);

    ASSERT_TRUE(OpenAndShowPage());
    engine::input::Input::InjectBackKey();
    Step(40);
    EXPECT_EQ(events.closed, 1);
    EXPECT_FALSE(cp::CrossPromotionalWebViewManager::Showing());
}

TEST_F(PageTest, PageThatNeverLoadsClosesAfterThirtySeconds) {
    ASSERT_TRUE(OpenPage());
    // The two steps stand on either side of the limit: still open after 29 seconds, closed by 31.
    Step(29 * 60);
    EXPECT_EQ(events.closed, 0);
    Step(2 * 60);
    EXPECT_EQ(events.closed, 1);
}

TEST_F(PageTest, EmptyServerAnswerClosesAfterOneSecondWithoutAPage) {
    Serve("/html/index.html", {200, "", "", false});
    // Opened directly because OpenPage waits for a loaded address, which never comes here.
    Tool().OpenWebview([this] { ++openedCallbacks; });
    ASSERT_TRUE(StepUntil([this] { return !RequestedPaths().empty(); }));
    // One second is 60 frames; the bound of 200 leaves some slack but still fails if only the
    // 30-second time-out closes the page.
    ASSERT_TRUE(StepUntil([this] { return events.closed == 1; }, 200));
    EXPECT_EQ(events.opened, 1);
    // The callback belongs to a page that shows, so it must not run here although the open event
    // was counted.
    EXPECT_EQ(openedCallbacks, 0);
    EXPECT_EQ(engine::GameObject::Find("CrossPromotionalWebView"), nullptr);
}

TEST_F(PageTest, UnknownAndMalformedMessagesAreIgnoredWithALogLine) {
    ASSERT_TRUE(OpenAndShowPage());
    // Commands have to match exactly: a trailing space or line end, a link command with no link,
    // and an overlong text are all refused.
    for (const std::string& message : std::vector<std::string>{"hello", "back-pressed ", "handle-link:", "page-loaded\n", std::string(9000, 'x')}) {
        // Cleared for each message, so a line logged for an earlier one cannot pass for this one.
        log->Clear();
        View()->PageSends(message);
        EXPECT_TRUE(log->Contains("Cross-promotion page message ignored")) << message.substr(0, 20);
        EXPECT_FALSE(log->Contains("CallFromJS[")) << message.substr(0, 20);
    }
    // Enough frames for a close to finish, had one of the messages started it.
    Step(40);
    EXPECT_EQ(events.closed, 0);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_TRUE(View()->Visible());
}

TEST_F(PageTest, SecondOpenAfterCloseProbesAndLoadsAgain) {
    ASSERT_TRUE(OpenAndShowPage());
    cp::CrossPromotionalWebViewManager::Close();
    Step(40);
    ASSERT_EQ(events.closed, 1);
    ASSERT_TRUE(OpenPage());
    EXPECT_EQ(events.opened, 2);
    // One request per opening: the second opening asks the server again and does not reuse the
    // first answer.
    EXPECT_EQ(RequestedPaths().size(), 2u);
}

TEST_F(PageTest, OpeningWhileThePageSlidesOutGivesANewPage) {
    ASSERT_TRUE(OpenAndShowPage());
    auto* first = cp::CrossPromotionalWebViewManager::Current();
    cp::CrossPromotionalWebViewManager::Close();
    // Three frames leave the first page in the middle of its slide, which is not yet over after
    // five.
    Step(3);
    ASSERT_TRUE(OpenPage());
    // OpenPage would return at once if the old view still counted as the current one, so this
    // comparison proves that a new page took its place. The old pointer is only compared, not
    // used.
    EXPECT_NE(cp::CrossPromotionalWebViewManager::Current(), first);
    Step(40);
    // The first page has to finish closing on its own, once, without taking the new page with it.
    EXPECT_EQ(events.closed, 1);   // the first page's close
    EXPECT_EQ(events.opened, 2);
    ASSERT_NE(View(), nullptr);
    View()->PageFinishes("page");
    Step(30);
    EXPECT_TRUE(View()->Visible());
}

} // namespace
} // namespace crosspromotest

