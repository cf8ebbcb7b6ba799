/*
 * Checks the offline page that is used when the server has no online one, and the text helpers for
 * paths and links. The fixture serves no page, so each opening gets a 404, copies the shipped
 * offline files into the data folder and loads the copy from there. Shipped() and Copy() give the
 * two ends of that copying for one item, so a test can compare their bytes. The last two tests
 * call the helpers directly and need no engine.
 */
#include "CrossPromoFixture.h"

#include "crosspromotion/PromoPageText.h"
#include "engine/core/Files.h"

#include <filesystem>

namespace crosspromotest {
namespace {
namespace fs = std::filesystem;
using Manager = cp::CrossPromotionalWebViewManager;

class OfflineCopyTest : public CrossPromoTest {
protected:
    void SetUp() override {
        CrossPromoTest::SetUp();
        // A missing page: the probe gets a 404 with a body and no transport error.
        data = dir / "data with space";
        // Set after the base SetUp and before anything opens a page. The spaces in the name make a
        // missing escape in the file address show up.
        engine::Paths::SetPersistentDataDir(data);
    }
    fs::path Shipped(std::string_view item) const { return dir / "assets" / "StreamingAssets" / item; }
    fs::path Copy(std::string_view item) const { return data / item; }
    fs::path data;
};

TEST_F(OfflineCopyTest, ServerErrorLoadsTheOfflineCopy) {
    ASSERT_TRUE(OpenPage());
    const std::string page = data.string() + "/Orvex/CrossPromotionalToolOffline/index.html";
    EXPECT_EQ(View()->LoadedUrls(), std::vector<std::string>{"file://" + cp::PromoPageText::EscapeSpaces(page)});
    // Checks the escaped form literally, since the line above builds its expected value with the
    // same helper the code may use.
    EXPECT_NE(View()->LoadedUrls().front().find("data%20with%20space"), std::string::npos);
    EXPECT_TRUE(log->Contains("opening URL:file://"));
    for (std::string_view item : Manager::_offlineItems) {
        auto shipped = engine::ReadFile(Shipped(item));
        ASSERT_TRUE(shipped) << item;
        // Two empty files would also compare equal below, so the shipped one has to have content.
        EXPECT_FALSE(shipped->empty()) << item;
        EXPECT_EQ(engine::ReadFile(Copy(item)), shipped) << item;
    }
}

TEST_F(OfflineCopyTest, EveryOfflineOpeningRefreshesTheCopy) {
    ASSERT_TRUE(OpenAndShowPage());
    const auto css = Copy(Manager::_offlineItems[1]);
    // Makes the copy differ from the shipped file, so that the final comparison passes only if the
    // second opening writes it again.
    ASSERT_TRUE(engine::WriteFileAtomic(css, "stale"));
    Manager::Close();
    Step(40);
    // The first page has to be fully closed before the next opening, or OpenPage could be
    // satisfied by the old view.
    ASSERT_EQ(events.closed, 1);
    ASSERT_TRUE(OpenPage());
    EXPECT_EQ(engine::ReadFile(css), engine::ReadFile(Shipped(Manager::_offlineItems[1])));
}

TEST_F(OfflineCopyTest, UnreadableShippedFileKeepsTheEarlierCopy) {
    // Called directly, with no page open, to lay down a complete first copy.
    ASSERT_TRUE(Manager::CopyOfflinePage());
    const std::string_view logo = Manager::_offlineItems[4];
    const auto earlier = engine::ReadFile(Copy(logo));
    // Removes the file from the test's own folder; the real shipped assets are untouched.
    fs::remove(Shipped(logo));
    log->Clear();
    // One unreadable file makes the whole result false, yet its earlier copy must neither be
    // deleted nor emptied.
    EXPECT_FALSE(Manager::CopyOfflinePage());
    EXPECT_TRUE(log->Contains("Offline page file could not be read"));
    EXPECT_EQ(engine::ReadFile(Copy(logo)), earlier);
    // The other files are still copied.
    EXPECT_TRUE(fs::exists(Copy(Manager::_offlineItems[6])));
}

TEST_F(OfflineCopyTest, OfflineItemsArePlainRelativePathsUnderTheOfflineFolder) {
    for (std::string_view item : Manager::_offlineItems) {
        EXPECT_TRUE(cp::PromoPageText::IsSafeRelativePath(item)) << item;
        // rfind with position 0 can only match at the very start, so this is a starts-with test.
        EXPECT_EQ(item.rfind(Manager::OFFLINE_FOLDER, 0), 0u) << item;
    }
}

TEST(PromoPageText, SafeRelativePaths) {
    using cp::PromoPageText::IsSafeRelativePath;
    EXPECT_TRUE(IsSafeRelativePath("Orvex/a/b.png"));
    // The cases are an empty path, an absolute one, steps to a parent folder, a "." part, an empty
    // part, a backslash, a drive letter and a trailing slash, which leaves an empty last part.
    for (const char* bad : {"", "/etc/passwd", "../x", "a/../../x", "a/./b", "a//b", "a\\b", "C:/x", "a/"})
        EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
}

TEST(PromoPageText, LinksAreSchemedThenDecoded) {
    using cp::PromoPageText::NormaliseLink;
    EXPECT_EQ(NormaliseLink("https://a.example/x"), "https://a.example/x");
    EXPECT_EQ(NormaliseLink("a.example/x"), "http://a.example/x");
    EXPECT_EQ(NormaliseLink("go?to=market://x"), "go?to=market://x");   // a scheme anywhere counts
    // %41 is the hex code of "A" and is decoded. "%zz" is not hex and "%4" is cut short, so both
    // stay as written.
    EXPECT_EQ(NormaliseLink("a.example/%41%zz%4"), "http://a.example/A%zz%4");
    // The three escapes decode to three raw bytes, which together are the UTF-8 form of the euro
    // sign.
    EXPECT_EQ(NormaliseLink("a.example/%e2%82%ac"), "http://a.example/\xE2\x82\xAC");
    // The "://" is found before decoding, so no scheme is added; then %68 becomes "h".
    EXPECT_EQ(NormaliseLink("%68ttp://x"), "http://x");   // an escaped scheme is not doubled
    // Left unescaped, "&" and "=" would start another parameter and "#" would cut the query short.
    // The underscore stays as it is.
    EXPECT_EQ(cp::PromoPageText::EscapeQueryValue("zh_TW&x=1 #"), "zh_TW%26x%3D1%20%23");
}

} // namespace
} // namespace crosspromotest
