// Damaged saved files met at start, one table for every file the game saves: each gets its
// log line, the game plays on from its fallback to the hero select, and the file as it was
// is kept under a fresh name.
#include "journeys/JourneyDriver.h"

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "gameplay/progress/DataManager.h"
#include "monetisation/MonetisationManager.h"

#include <functional>

namespace {
namespace fs = std::filesystem;

struct BadFile {
    const char* name;
    const char* file;      // in the data folder
    std::string content;
    const char* logged;
    const char* copy;      // where the file as it was is kept
    std::function<bool()> fellBack;   // the game's state after its fallback
};

bool ReadsAsObject(const fs::path& file) {
    auto text = engine::ReadFile(file);
    return text && engine::ParseJson(*text).is_object();
}

const fs::path& Data() { return engine::Paths::PersistentDataDir(); }

const BadFile kBadFiles[] = {
    {"TornPreferences", "preferences.json", "{\n  \"language\": \"FREN", "is not valid JSON; kept as",
     "preferences.json.corrupt",
     [] { return engine::platform::Platform::Prefs().GetString("language") == "ENGLISH"; }},
    {"PreferencesOfTheWrongKind", "preferences.json", R"({"language":["FRENCH"],"AdsPopupDisplayed":1})",
     "held no int, float or string and were dropped; the original is kept as", "preferences.json.corrupt",
     [] { return engine::platform::Platform::Prefs().GetString("language") == "ENGLISH"; }},
    {"JunkProgress", "leveldatacollection.json", "{ \"LevelData\": [junk", "kept a copy as",
     "leveldatacollection.json.bad",
     [] { return DataManager::LDC().LevelData.empty() && ReadsAsObject(Data() / "leveldatacollection.json"); }},
    {"DeepProgress", "leveldatacollection.json",
     "{\"LevelData\":" + std::string(50000, '[') + std::string(50000, ']') + "}", "kept a copy as",
     "leveldatacollection.json.bad",
     [] { return DataManager::LDC().LevelData.empty() && ReadsAsObject(Data() / "leveldatacollection.json"); }},
    // cut off inside its third record: the two whole records before the cut are played on
    {"CutOffProgress", "leveldatacollection.json",
     R"({"LevelDataVersion":"3.0.0","LevelData":{"Tutorialw":{"ID":"Tutorialw","Complete":true,"StarRating":3,)"
     R"("LevelScore":1000},"level1w":{"ID":"level1w","Complete":true,"StarRating":2,"LevelScore":700},"level2w":{"ID":"lev)",
     "kept a copy as", "leveldatacollection.json.bad",
     [] {
         const LevelDataCollection& ldc = DataManager::LDC();
         auto first = ldc.FindLevelData("Tutorialw"), second = ldc.FindLevelData("level1w");
         auto saved = engine::ReadFile(Data() / "leveldatacollection.json");
         return first && first->Complete && first->StarRating == 3 && second && second->Complete &&
                second->StarRating == 2 && !ldc.FindLevelData("level2w") && saved &&
                saved->find("\"level1w\"") != std::string::npos && ReadsAsObject(Data() / "leveldatacollection.json");
     }},
    {"JunkMonetisationConfig", "BF/MM/config.json", "{ damaged", "kept as", "BF/MM/config.json.bak",
     [] {
         auto* manager = Orvex::MonetisationManager::MonetisationManager::Instance.get();
         return manager && manager->IsReady() && ReadsAsObject(Data() / "BF/MM/config.json");
     }},
    {"HugeViewCounter", "BF/MM/settings.json",
     R"({"TestGroup":0,"Frequencies":[{"TriggerGUID":"g1","TimesViewed":1e308}],"DateTimeOfLastChecked":"05/03/2026 14:00:00"})",
     "had values of the wrong type; the original is kept as", "BF/MM/settings.json.bak",
     [] {
         auto text = engine::ReadFile(Data() / "BF/MM/settings.json");
         return text && text->find("1e308") == std::string::npos && ReadsAsObject(Data() / "BF/MM/settings.json");
     }},
};

void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class BadSavedFilesTest : public journey::JourneyTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSavedFilesTest, LoggedKeptAndPlayedOn) {
    const BadFile& c = GetParam();
    const fs::path file = dir / "data" / c.file;
    ASSERT_TRUE(engine::WriteFileAtomic(file, c.content));
    ToHeroSelect(false);
    ASSERT_FALSE(HasFatalFailure());
    // The progress file is first read where the levels are listed: the check reads it there.
    EXPECT_TRUE(c.fellBack()) << c.name;
    EXPECT_TRUE(log->Contains(c.logged)) << c.name;
    EXPECT_TRUE(engine::ReadFile(dir / "data" / c.copy) == c.content) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Start, BadSavedFilesTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
