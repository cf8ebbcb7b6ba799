/*
 * Checks that Preferences keeps typed values across reloads and recovers from damaged files. Each
 * test has its own folder, and a file is read when a Preferences object is constructed on it, so
 * the tests write first and then build a new object to see what was stored. Content that can't be
 * used is copied aside before defaults take over, and later saves must leave that copy alone.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace engine::platform {
namespace {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    std::filesystem::path File() const { return dir.Path() / Preferences::kFileName; }
    TempFolder dir;
};

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
    {
        // The inner scope ends this object before the file is opened again, so the second one can
        // only know what was saved.
        Preferences prefs(File());
        prefs.SetInt("AdsPopupDisplayed", 1);
        prefs.SetFloat("Orvex.CrossPromoTool.VersionNumber", 2.5f);
        // A float without a fraction could come back from JSON as an int. The checks below require
        // that it reads as 3.0 through GetFloat and as the default through GetInt.
        prefs.SetFloat("whole", 3.0f);
        prefs.SetString("language", "FRENCH");
        prefs.SetInt("gone", 7);
        // The removal has to reach the file as well, or the key would return on reload.
        prefs.DeleteKey("gone");
    }
    Preferences again(File());
    EXPECT_EQ(again.GetInt("AdsPopupDisplayed"), 1);
    EXPECT_FLOAT_EQ(again.GetFloat("Orvex.CrossPromoTool.VersionNumber"), 2.5f);
    EXPECT_FLOAT_EQ(again.GetFloat("whole", -1.0f), 3.0f);
    EXPECT_EQ(again.GetString("language"), "FRENCH");
    EXPECT_FALSE(again.HasKey("gone"));
    // Another type or a missing key reads as the default.
    EXPECT_EQ(again.GetInt("language", -1), -1);
    EXPECT_EQ(again.GetString("AdsPopupDisplayed", "none"), "none");
    EXPECT_EQ(again.GetInt("whole", -1), -1);
    EXPECT_EQ(again.GetInt("missing", 4), 4);
}

TEST_F(PreferencesTest, NoTemporaryFileIsLeftBehind) {
    Preferences prefs(File());
    prefs.SetString("language", "GERMAN");
    int files = 0;
    // Counts every entry in the folder whatever its name, so a leftover file is noticed without
    // knowing how it would be called.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

struct CorruptCase {
    const char* name;
    const char* content;
};

class CorruptPreferencesTest : public PreferencesTest,
                               public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPreferencesTest, IsKeptAsideLoggedAndDefaultsUsed) {
    const std::string content = GetParam().content;
    ASSERT_TRUE(WriteFileAtomic(File(), content));
    // Capturing starts before the object is built because loading, and the message about it,
    // happens in the constructor.
    LogCapture log;
    Preferences prefs(File());
    EXPECT_TRUE(log.Contains("kept as"));
    EXPECT_EQ(prefs.GetInt("AdsPopupDisplayed", 0), 0);
    auto backup = ReadFile(dir.Path() / "preferences.json.corrupt");
    ASSERT_TRUE(backup);
    // The backup must match the damaged file byte for byte.
    EXPECT_EQ(*backup, content);

    // The store works again, and a second bad file does not replace the first backup.
    prefs.SetInt("AdsPopupDisplayed", 1);
    // The first object is still alive here, so this also shows that SetInt saves at once and not
    // on destruction.
    EXPECT_EQ(Preferences(File()).GetInt("AdsPopupDisplayed"), 1);
    ASSERT_TRUE(WriteFileAtomic(File(), "{"));
    Preferences third(File());
    EXPECT_EQ(*ReadFile(dir.Path() / "preferences.json.corrupt"), content);
    // The name is already taken by the first backup, so the second one gets a number.
    EXPECT_EQ(*ReadFile(dir.Path() / "preferences.json.corrupt.1"), "{");
}

// A file of zero bytes counts as damaged, and so does valid JSON whose top level is not an object.
INSTANTIATE_TEST_SUITE_P(Files, CorruptPreferencesTest,
                         ::testing::Values(CorruptCase{"TornWrite", "{\n  \"language\": \"FREN"},
                                           CorruptCase{"Garbage", "\x01\x02 not json"},
                                           CorruptCase{"Empty", ""},
                                           CorruptCase{"NotAnObject", "[1, 2, 3]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ValuesOfOtherKindsAreDroppedAndTheRestKept) {
    // Two values are of kinds the store can hold. The array and the null are not, and they must
    // not cost the other two.
    const std::string original = R"({"language":"ITALIAN","odd":[1],"n":null,"AdsPopupDisplayed":1})";
    ASSERT_TRUE(WriteFileAtomic(File(), original));
    LogCapture log;
    Preferences prefs(File());
    EXPECT_EQ(prefs.GetString("language"), "ITALIAN");
    EXPECT_EQ(prefs.GetInt("AdsPopupDisplayed"), 1);
    EXPECT_FALSE(prefs.HasKey("odd"));
    // The save that leaves them out comes after the file as it was is kept.
    EXPECT_TRUE(log.Contains("\"n\", \"odd\" in " + File().string() + " held no int, float or string"));
    // This save rewrites the file without the two dropped values, so the backup is now the only
    // place that still has them.
    prefs.SetInt("AdsPopupDisplayed", 2);
    EXPECT_EQ(ReadFile(dir.Path() / "preferences.json.corrupt"), original);
    log.Clear();
    Preferences again(File());
    // The rewritten file has nothing left to drop, so the message must not return on every start.
    EXPECT_FALSE(log.Contains("were dropped"));
}

} // namespace
} // namespace engine::platform
