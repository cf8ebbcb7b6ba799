/*
 * Checks how a monetisation manager reads, creates and repairs its stored configuration and
 * settings, and how those records and their dates and GUIDs turn into text and back. The manager
 * tests prepare the fixture's temporary folder, start a manager on it, then compare the files, the
 * log and the fakes with what is expected. The other tests call the parser, the writer and the
 * helpers directly. Files, default text and log captures must be in place before the start,
 * because that is when the manager reads its files and reports problems.
 */
#include "MonetisationFixture.h"

#include "monetisation/MonetisationJson.h"

#include <regex>

namespace mmtest {
namespace {

// The folder holds no files yet, so Init must fetch the text from the default loader, install the
// popup image and write both files, all before it returns. Every check runs straight after Init
// without waiting.
TEST_F(MonetisationTest, FirstStartInstallsTheShippedDefault) {
    defaultConfig = ShippedDefaultConfigText();
    Make();
    std::vector<fs::path> images;
    manager->SetDefaultImageInstaller([&](const fs::path& file) { images.push_back(file); });
    int started = 0;
    manager->Init("google", [&] { ++started; });

    EXPECT_EQ(started, 1);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(images, (std::vector<fs::path>{dir / "BF/MM/Images/defaultPopupImage.png"}));
    // Comparing the whole text pins the key order, the compact form and the starting values at
    // once. The fake clock has not moved, so the stamp equals StartTime. A new settings field
    // makes this comparison fail until the expected text is extended.
    EXPECT_EQ(engine::ReadFile(SettingsPath()).value_or(""), R"({"DateTimeOfLastChecked":"05/03/2026 14:00:00","DateTimeOfLastGroupAssignment":"",)"
                              R"("VersionOfLastChecked":-1,"TestGroup":-1,"EventOverrides":[],"Frequencies":[],)"
                              R"("TimeFrequencies":[],"TimeOutFrequencies":[]})");
    // Written back in the compact form, with the asset's own GUIDs.
    const auto shipped = mm::ParseMonetisationConfig(*defaultConfig, "test");
    // Must stop the test on failure, because the next check dereferences the result.
    ASSERT_TRUE(shipped);
    EXPECT_EQ(engine::ReadFile(ConfigPath()).value_or(""), mm::ToJson(*shipped));
    EXPECT_EQ(dispatch->preloads, 1);
}

// Guards the content of the shipped asset rather than any code: an edit that drops a cap, a GUID
// or the parents gate fails here.
TEST_F(MonetisationTest, ShippedDefaultShowsCappedInterstitialsBehindTheGate) {
    const auto shipped = mm::ParseMonetisationConfig(ShippedDefaultConfigText(), "MM/defaultConfig");
    ASSERT_TRUE(shipped);
    std::vector<std::string> events;
    for (const mm::MonetisationTrigger& t : shipped->Triggers) {
        events.push_back(t.TriggerID);
        EXPECT_EQ(t.EventID, "Advert");
        EXPECT_EQ(t.SubEventID, "Interstitial");
        EXPECT_TRUE(t.RequireParentsGate);
        // The usual GUID form has 32 hex digits and 4 hyphens, which makes 36 characters.
        EXPECT_EQ(t.TriggerGuid.size(), 36u);
        // A frequency of 0 or less would silence the trigger for good, as the zero and negative
        // cap cases in the trigger tests show.
        EXPECT_GE(t.Frequency, 1);
        // AppStart is exempt from the time limits. The other triggers need a positive gap between
        // views and a positive maximum, since a maximum of 0 inside an active window blocks every
        // show.
        if (t.TriggerID != "AppStart") {
            EXPECT_GT(t.MinSecondsSinceLastView, 0) << t.TriggerID;
            EXPECT_GT(t.TimeMaxFrequency, 0) << t.TriggerID;
        }
    }
    // The order is checked too, because it is the file order, which decides between triggers of
    // equal priority.
    EXPECT_EQ(events, (std::vector<std::string>{"AppStart", "LevelStart", "LevelFinish"}));
}

// The first start creates the files, then a new manager on the same folder must live from them
// alone. Comparing the configuration text before and after shows that the second start leaves it
// unchanged.
TEST_F(MonetisationTest, SecondStartReadsTheFilesAndInstallsNothing) {
    defaultConfig = ShippedDefaultConfigText();
    Start();
    const std::string config = engine::ReadFile(ConfigPath()).value_or("");
    manager.reset();

    int images = 0;
    Make().SetDefaultImageInstaller([&](const fs::path&) { ++images; });
    // Clears the count left by the first start, so that the check below sees just the loads of the
    // second.
    defaultLoads = 0;
    manager->Init("google", nullptr);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(defaultLoads, 0);
    EXPECT_EQ(images, 0);
    EXPECT_EQ(engine::ReadFile(ConfigPath()).value_or(""), config);
}

// With no stored file and no default the manager still becomes ready, with an empty trigger list.
// Callers must get their answer all the same, otherwise a level waiting for it would hang.
TEST_F(MonetisationTest, MissingDefaultLeavesNoTriggersAndWritesNoConfig) {
    defaultConfig.reset();
    // Has to exist before Start, since the message is logged during it.
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("[MM] The default configuration MM/defaultConfig is missing"));
    EXPECT_TRUE(manager->IsReady());
    EXPECT_FALSE(fs::exists(ConfigPath()));
    Answers answers;
    manager->EventTrigger("LevelStart", "1", answers.Callback());
    EXPECT_EQ(answers.calls, 1);
    EXPECT_TRUE(answers.last);
}

// A trigger without a GUID keeps the one it is given, so its counters carry over.
TEST_F(MonetisationTest, GuidGivenAtStartIsKeptForTheNextStart) {
    // The guid member stays empty here, so the manager has to make one up and store it.
    ConfiguredTrigger configured;
    configured.Frequency = 3;
    WriteConfig({configured});
    // Each pass is a fresh manager on the same folder with one run of the trigger. The stored
    // count goes 1, 2, 3, and with Frequency 3 the third run is the one that shows. With a new
    // GUID per start there would be three entries of 1 and no show.
    for (int start = 0; start < 3; ++start) {
        Start();
        manager->EventTrigger("LevelStart", "", nullptr);
        manager.reset();
    }
    const json settings = Settings();
    ASSERT_EQ(settings["Frequencies"].size(), 1u);
    EXPECT_EQ(settings["Frequencies"][0]["TimesViewed"], 3);
    const json config = ReadJson(ConfigPath());
    // The configuration spells the key TriggerGuid and the settings spell it TriggerGUID; both
    // must hold the same value for the counter to be found again.
    EXPECT_EQ(config["Triggers"][0]["TriggerGuid"], settings["Frequencies"][0]["TriggerGUID"]);
    // The dispatch belongs to the fixture, so its list spans all three managers.
    EXPECT_EQ(dispatch->shown.size(), 1u);
}

// ---- files that cannot be read ----

struct CorruptCase {
    const char* name;
    bool settingsFile; // else the configuration file
    const char* text;
};
// GoogleTest calls this overload to describe a parameter, so a failure names the case instead of
// dumping the struct's bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }


class CorruptFileTest : public MonetisationTest, public ::testing::WithParamInterface<CorruptCase> {};

// One body serves both files. The expected result is the same for each: the bad text moves to a
// .bak file, a readable file takes its place, and the trigger called default-guid can be shown.
TEST_P(CorruptFileTest, IsKeptAsideAndDefaultsAreUsed) {
    ConfiguredTrigger fallback;
    fallback.guid = "default-guid";
    defaultConfig = json{{"Triggers", json::array({ToJson(fallback)})}}.dump();
    const fs::path path = GetParam().settingsFile ? SettingsPath() : ConfigPath();
    // When the settings are the broken file, the configuration must be sound and hold the same
    // trigger, so the checks at the end fit both variants.
    if (GetParam().settingsFile) WriteConfig({fallback});
    WriteFile(path, GetParam().text);

    engine::LogCapture log;
    Start();
    const std::string file = path.filename().string();
    EXPECT_TRUE(log.Contains("[MM] BF/MM/" + file + " cannot be read; kept as " + file + ".bak, defaults are used"));
    // Compared as an optional so that a missing backup differs from an empty one; in the cases
    // with empty text, falling back to an empty string would hide a lost backup.
    EXPECT_EQ(engine::ReadFile(path.string() + ".bak"), std::optional<std::string>(GetParam().text));
    EXPECT_TRUE(manager->IsReady());

    // Fresh, readable files and a working trigger.
    EXPECT_EQ(Settings()["DateTimeOfLastChecked"], "05/03/2026 14:00:00");
    EXPECT_EQ(ReadJson(ConfigPath())["Triggers"][0]["TriggerGuid"], "default-guid");
    Answers answers;
    manager->EventTrigger("LevelStart", "", answers.Callback());
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(dispatch->shown, (std::vector<std::string>{"default-guid"}));
}

// The cases cover text cut off in mid-object, no text, binary data, and valid JSON whose top level
// is an array, null or a number. The last group parses without error, so checking syntax alone
// would not catch it.
INSTANTIATE_TEST_SUITE_P(Table, CorruptFileTest,
                         ::testing::Values(CorruptCase{"ConfigTruncated", false, R"({"Triggers":[{"TriggerID":)"},
                                           CorruptCase{"ConfigEmpty", false, ""},
                                           CorruptCase{"ConfigNotAnObject", false, "[1,2]"},
                                           CorruptCase{"ConfigNull", false, "null"},
                                           CorruptCase{"ConfigBinary", false, "\x89PNG\r\n"},
                                           CorruptCase{"SettingsTruncated", true, R"({"Frequencies":[{)"},
                                           CorruptCase{"SettingsEmpty", true, ""},
                                           CorruptCase{"SettingsNumber", true, "42"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- reading and writing the records ----

TEST(MonetisationJson, MissingAndMistypedFieldsKeepTheirDefaults) {
    // This test has no fixture, so it switches the echo off itself.
    engine::Log::SetEcho(false);
    engine::LogCapture log;
    // One bad field must not cost the rest of the record. The string "2" is not an int and
    // 4000000000 is above the int maximum of 2147483647, so both fields keep 0. The null
    // SubTriggerID stays empty, unknown keys are ignored, and the bare 7 in the array yields no
    // trigger, which leaves one.
    const auto config = mm::ParseMonetisationConfig(
        R"({"Unknown":1,"Triggers":[{"TriggerID":"LevelStart","SubTriggerID":null,"Frequency":"2",)"
        R"("Priority":4000000000,"Extra":[1]},7]})",
        "BF/MM/config.json");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->Triggers.size(), 1u);
    const mm::MonetisationTrigger& t = config->Triggers[0];
    EXPECT_EQ(t.TriggerID, "LevelStart");
    EXPECT_EQ(t.SubTriggerID, "");
    EXPECT_EQ(t.Frequency, 0);
    EXPECT_EQ(t.Priority, 0);
    // The time limits default to -1, which switches them off, unlike Frequency, whose default of 0
    // blocks the trigger.
    EXPECT_EQ(t.TimeCap, -1);
    EXPECT_EQ(t.TimeMaxFrequency, -1);
    EXPECT_EQ(t.MinSecondsSinceLastView, -1);
    EXPECT_TRUE(log.Contains("[MM] BF/MM/config.json: \"Frequency\" is not an int; its default is kept"));

    // A number where a list belongs gives an empty list, while the valid TestGroup beside it is
    // still taken.
    const auto settings = mm::ParseMonetisationSettings(R"({"TestGroup":3,"Frequencies":5})", "s");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->TestGroup, 3);
    EXPECT_EQ(settings->VersionOfLastChecked, -1);
    EXPECT_TRUE(settings->Frequencies.empty());
    EXPECT_TRUE(settings->TimeOutFrequencies.empty());
}

// The expected texts spell out the stored format. Renaming a key, reordering the fields or
// changing a default breaks them, and files already saved by players depend on the same keys.
TEST(MonetisationJson, WritesEveryFieldCompactlyInDeclarationOrder) {
    mm::MonetisationSettings settings;
    // The type is stored as its number, 2 for Advert, so renumbering the enum would change the
    // meaning of saved overrides.
    settings.EventOverrides.push_back({mm::MonetisationType::Advert, "Reward"});
    settings.TimeOutFrequencies.push_back({"g", 0, "01/02/2026 03:04:05"});
    EXPECT_EQ(mm::ToJson(settings),
              R"({"DateTimeOfLastChecked":"","DateTimeOfLastGroupAssignment":"","VersionOfLastChecked":-1,)"
              R"("TestGroup":-1,"EventOverrides":[{"eventType":2,"param":"Reward"}],"Frequencies":[],)"
              R"("TimeFrequencies":[],"TimeOutFrequencies":[{"TriggerGUID":"g","TimesViewed":0,)"
              R"("DateTimeWhenLastViewed":"01/02/2026 03:04:05"}]})");
    mm::MonetisationConfig config;
    // A trigger with nothing set, so the text below shows the default of each of its fields.
    config.Triggers.emplace_back();
    config.Texts.push_back({"en", {{"k", "v"}}});
    const std::string text = mm::ToJson(config);
    EXPECT_EQ(text,
              R"({"CampaignID":0,"TestGroupActive":false,"SecondsBeforeCheckingForUpdate":0,)"
              R"("BlockRewardsIfOffline":false,"BlockInterstitialIfOffline":false,"Triggers":[{"TriggerID":"",)"
              R"("SubTriggerID":"","EventID":"","SubEventID":"","AdPlacementID":0,"FallbackAdPlacementID":0,)"
              R"("AdPlacementMobileID":0,"AdPlacementTabletID":0,"ShowAdCloseButton":false,)"
              R"("ShowWarningOnClose":false,"TriggerGuid":"","IsRewardedAdSkippable":false,)"
              R"("RequireParentsGate":false,"FallbackIDRequiresParentsGate":false,"Priority":0,)"
              R"("DontShowAnyTriggersAfterThis":false,"Frequency":0,"TimeCap":-1,"TimeMaxFrequency":-1,)"
              R"("MinSecondsSinceLastView":-1}],"Texts":[{"Language":"en","Text":[{"Key":"k","Value":"v"}]}]})");
    // Parsing the text and writing it again must give identical text, which shows that no written
    // field is lost on reading.
    const auto back = mm::ParseMonetisationConfig(text, "round trip");
    ASSERT_TRUE(back);
    EXPECT_EQ(mm::ToJson(*back), text);
}

struct DateCase {
    const char* text;
    bool readable;
};

// The format is day/month/year with two-digit parts and a 24-hour time. Parsing reports failure
// through EarliestStoredTime instead of an exception or an optional, so callers see an unreadable
// date as one long past.
TEST(MonetisationStoredDate, ReadsOnlyTheStoredFormat) {
    using namespace std::chrono;
    // Day 5 and month 3 differ, so swapping them would show up in the text.
    const mm::StoredTime time = sys_days{year{2026} / 3 / 5} + 14h + 7min + 9s;
    EXPECT_EQ(mm::FormatStoredDate(time), "05/03/2026 14:07:09");
    EXPECT_EQ(mm::ParseStoredDate("05/03/2026 14:07:09"), time);
    EXPECT_EQ(mm::ParseStoredDate(mm::FormatStoredDate(mm::EarliestStoredTime())), mm::EarliestStoredTime());
    // The refused texts are an empty one, ISO order, a day that February lacks, hour 24, parts
    // without leading zeros and a trailing space.
    for (const DateCase& c : {DateCase{"31/12/2025 23:59:59", true}, DateCase{"", false},
                              DateCase{"2026-03-05 14:07:09", false}, DateCase{"31/02/2026 10:00:00", false},
                              DateCase{"05/03/2026 24:00:00", false}, DateCase{"5/3/2026 14:07:09", false},
                              DateCase{"05/03/2026 14:07:09 ", false}}) {
        EXPECT_EQ(mm::ParseStoredDate(c.text) != mm::EarliestStoredTime(), c.readable) << c.text;
    }
}

TEST(MonetisationGuid, IsRandomInTheUsualForm) {
    // Checks lower-case hex digits in groups of 8, 4, 4, 4 and 12, without requiring a particular
    // version digit.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    const std::string a = mm::NewGuid(), b = mm::NewGuid();
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    EXPECT_NE(a, b);
    mm::MonetisationTrigger trigger;
    trigger.TriggerGuid = "kept";
    // False reports that nothing was assigned: an existing GUID stays, since the stored counters
    // are looked up by it.
    EXPECT_FALSE(trigger.AssignGUID());
    EXPECT_EQ(trigger.GUID(), "kept");
}

// An unreadable stored date counts as long ago: the cap passes instead of failing for good.
TEST_F(MonetisationTest, UnreadableTimeOutStampLetsTheTriggerPass) {
    ConfiguredTrigger configured;
    configured.guid = "g";
    configured.MinSecondsSinceLastView = 60;
    WriteConfig({configured});
    // The entry exists but its date is garbage. Without an entry, the first run would just stamp
    // the time and show nothing; here the date reads as long ago, so the 60 seconds count as over.
    WriteFile(SettingsPath(), R"({"TimeOutFrequencies":[{"TriggerGUID":"g","DateTimeWhenLastViewed":"garbage"}]})");
    Start();
    manager->EventTrigger("LevelStart", "", nullptr);
    EXPECT_EQ(dispatch->shown.size(), 1u);
    // The show replaces the garbage with a readable stamp, so the limit works normally from here
    // on.
    EXPECT_EQ(Settings()["TimeOutFrequencies"][0]["DateTimeWhenLastViewed"], "05/03/2026 14:00:00");
}

struct CheckCase {
    int secondsBeforeChecking;
    const char* stampAfterRun;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.secondsBeforeChecking << " s between checks"; }


class UpdateCheckTest : public MonetisationTest, public ::testing::WithParamInterface<CheckCase> {};

// The last check is stored as 13:00:00 and the run happens at 14:01:40, 3700 seconds later. An
// interval of 0 is over, so the stamp moves to the time of the run; 7200 is not, so it stays.
TEST_P(UpdateCheckTest, RestampsOnlyWhenDue) {
    ConfiguredTrigger configured;
    configured.guid = "g";
    WriteConfig({configured}, {{"SecondsBeforeCheckingForUpdate", GetParam().secondsBeforeChecking}});
    WriteFile(SettingsPath(), R"({"DateTimeOfLastChecked":"05/03/2026 13:00:00"})");
    Start();
    // Moves the run away from the start time, so a stamp made by the run can be told from one made
    // by Start at 14:00:00.
    clock->Advance(100);
    Answers answers;
    manager->EventTrigger("LevelStart", "", answers.Callback());
    // The caller is answered once whether or not a check was due.
    EXPECT_EQ(answers.calls, 1);
    EXPECT_EQ(Settings()["DateTimeOfLastChecked"], GetParam().stampAfterRun);
}

INSTANTIATE_TEST_SUITE_P(Table, UpdateCheckTest,
                         ::testing::Values(CheckCase{0, "05/03/2026 14:01:40"},
                                           CheckCase{7200, "05/03/2026 13:00:00"}));

} // namespace
} // namespace mmtest
