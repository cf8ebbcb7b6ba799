/*
 * Checks how the icon list is searched for a locale and a bundle id: an exact key wins, and
 * otherwise a key contained in the id is taken. The calls build on each other, since the search
 * remembers in the preferences whether the last match was exact and resets the saved version when
 * that changes. Moving or removing a call therefore alters what the later ones should find.
 */
#include "CrossPromoFixture.h"

#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

namespace crosspromotest {
namespace {
using nlohmann::ordered_json;
using Manager = cp::CrossPromotionalToolManager;

// The entries cover the forms a version can take: text "3.5", the number 2, unreadable text "x",
// and none where the entry is just an address.
const ordered_json kList = ordered_json::parse(R"({
  "en": {"com.brackenfold.run": {"url": "https://icons.example/exact.png", "version": "3.5"},
         "brackenfold": {"url": "https://icons.example/family.png", "version": 2},
         "default": "https://icons.example/default.png"},
  "fr": {"run": {"url": "https://icons.example/fr.png", "version": "x"}}
})");

TEST_F(CrossPromoTest, IconListMatchesExactThenContainedBundleKeys) {
    auto& prefs = engine::platform::Platform::Prefs();
    std::string url;
    // Starts at a value no entry gives. Both results are reused by later calls, so each successful
    // call has to overwrite them.
    float version = -1;

    // 7 is a marker: it reads 0 afterwards if the search reset it and 7 if it was left alone.
    prefs.SetFloat(Manager::VERSION_SAVE_KEY, 7);
    EXPECT_TRUE(Manager::SearchForMatchingBundleIDandLocale(kList, "en", "com.brackenfold.run", url, version));
    EXPECT_EQ(url, "https://icons.example/exact.png");
    EXPECT_FLOAT_EQ(version, 3.5f);
    EXPECT_EQ(prefs.GetInt(Manager::PREVIOUSLY_USED_SPECIFIC_ICON_KEY), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat(Manager::VERSION_SAVE_KEY), 0.f);   // first exact match resets

    prefs.SetFloat(Manager::VERSION_SAVE_KEY, 7);
    EXPECT_TRUE(Manager::SearchForMatchingBundleIDandLocale(kList, "en", "com.brackenfold.run", url, version));
    EXPECT_FLOAT_EQ(prefs.GetFloat(Manager::VERSION_SAVE_KEY), 7.f);   // still exact: kept

    // This id equals no key but contains the family key, so the family entry is taken.
    EXPECT_TRUE(Manager::SearchForMatchingBundleIDandLocale(kList, "en", "com.brackenfold.other", url, version));
    EXPECT_EQ(url, "https://icons.example/family.png");
    EXPECT_FLOAT_EQ(version, 2.f);
    EXPECT_EQ(prefs.GetInt(Manager::PREVIOUSLY_USED_SPECIFIC_ICON_KEY), 0);
    EXPECT_FLOAT_EQ(prefs.GetFloat(Manager::VERSION_SAVE_KEY), 0.f);   // exact to contained resets

    // Here the key is matched by name, and its plain text value supplies the address with version
    // 0.
    EXPECT_TRUE(Manager::SearchForMatchingBundleIDandLocale(kList, "en", "default", url, version));
    EXPECT_EQ(url, "https://icons.example/default.png");
    EXPECT_FLOAT_EQ(version, 0.f);

    EXPECT_TRUE(Manager::SearchForMatchingBundleIDandLocale(kList, "fr", "com.brackenfold.run", url, version));
    EXPECT_EQ(url, "https://icons.example/fr.png");
    EXPECT_FLOAT_EQ(version, 0.f);   // an unreadable version reads as 0

    // With no entry for the locale the search fails and clears the address left by the previous
    // call.
    EXPECT_FALSE(Manager::SearchForMatchingBundleIDandLocale(kList, "de", "com.brackenfold.run", url, version));
    EXPECT_EQ(url, "");
    // The only key under "fr" is "run", which this id does not contain.
    EXPECT_FALSE(Manager::SearchForMatchingBundleIDandLocale(kList, "fr", "com.other.app", url, version));
    // A list that is an array instead of an object counts as no match and must not throw.
    EXPECT_FALSE(Manager::SearchForMatchingBundleIDandLocale(ordered_json::array(), "en", "x", url, version));
}

} // namespace
} // namespace crosspromotest
