/*
 * Checks which addresses OpenOutsideLink hands to the platform's opener and which it refuses. The
 * fixture installs an opener that only records, so nothing leaves the test. Each case compares the
 * return value with both the recorded list and the log, so a refusal must be reported, logged and
 * kept from the opener all at once.
 */
#include "engine/platform/OutsideLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine::platform {
namespace {

class RecordingOpener final : public UrlOpener {
public:
    // The platform takes ownership of the opener, so the list stays with the fixture and is held
    // by reference here. It has to outlive the opener, which is why TearDown resets the platform
    // while the fixture still exists.
    explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
    bool Open(const std::string& url) override {
        opened_.push_back(url);
        // Reports success for any address, so a false result from OpenOutsideLink comes from its
        // own check.
        return true;
    }

private:
    std::vector<std::string>& opened_;
};

struct LinkCase {
    const char* url;
    bool allowed;
};

class OutsideLinksTest : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Platform::SetUrls(std::make_unique<RecordingOpener>(opened));
    }
    void TearDown() override { Platform::Reset(); }
    std::vector<std::string> opened;
};

TEST_P(OutsideLinksTest, OnlyHttpAndHttpsReachTheOpener) {
    const LinkCase c = GetParam();
    LogCapture log;
    EXPECT_EQ(OpenOutsideLink(c.url), c.allowed);
    if (c.allowed) {
        ASSERT_EQ(opened.size(), 1u);
        // The address must arrive unchanged: an upper-case scheme is accepted but not rewritten.
        EXPECT_EQ(opened[0], c.url);
        EXPECT_FALSE(log.Contains("refused"));
    } else {
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(log.Contains("Outside link refused"));
    }
}

// Only the scheme is compared without regard to case. Refused are other schemes, addresses with no
// scheme or a single slash, one with nothing after the slashes, a leading space, and control
// characters anywhere, including 0x7f.
INSTANTIATE_TEST_SUITE_P(
    Schemes, OutsideLinksTest,
    ::testing::Values(LinkCase{"https://example.org/certifiedproducts/page.html", true},
                      LinkCase{"http://example.org/privacy-policy/", true},
                      LinkCase{"HTTP://EXAMPLE.ORG/", true},
                      LinkCase{"HtTpS://example.org", true},
                      LinkCase{"file:///etc/passwd", false},
                      LinkCase{"intent://scan/#Intent;scheme=zxing;end", false},
                      LinkCase{"javascript:alert(1)", false},
                      LinkCase{"market://details?id=x", false},
                      LinkCase{"example.org/page", false},
                      LinkCase{"/relative/page.html", false},
                      LinkCase{"http:/one-slash", false},
                      LinkCase{"https://", false},
                      LinkCase{" https://example.org", false},
                      LinkCase{"https://example.org/\r\nX-Injected: 1", false},
                      LinkCase{"https://example.org/a\nb", false},
                      LinkCase{"https://example.org/a\tb", false},
                      LinkCase{"https://example.org/\x7f", false},
                      LinkCase{"", false}));

// An address too long for any opener is refused, not reported as opened.
TEST_F(OutsideLinksTest, AnOverlongAddressIsRefused) {
    LogCapture log;
    // The prefix is 20 characters long, so this address has exactly MAX_OUTSIDE_LINK_BYTES bytes
    // and shows that the limit itself is still allowed.
    const std::string longest = "https://example.org/" + std::string(MAX_OUTSIDE_LINK_BYTES - 20, 'a');
    EXPECT_TRUE(OpenOutsideLink(longest));
    EXPECT_FALSE(OpenOutsideLink("https://example.org/" + std::string(3 * 1024 * 1024, 'a')));
    // Only the first address may have reached the opener.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log.Contains("Outside link refused"));
}

} // namespace
} // namespace engine::platform
