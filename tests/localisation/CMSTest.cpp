/*
 * Checks how the text service picks a language, loads its sheets and answers for texts that are
 * missing. The fixture copies the built sheets into the case's own folder; Make then fixes the
 * device language and an optional saved choice, creates the component and runs Setup. Sheets
 * therefore have to be in place before Make: cases that want other contents delete the copied
 * folder and write small sheets first. The editor case calls static functions instead and never
 * creates a component.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "localisation/CMS.h"
#include "localisation/keys/Strings.h"
#include "support/EngineTest.h"

#include <filesystem>

namespace {
namespace fs = std::filesystem;
using Brackenfold::CMS;

// The built sheets of the game, with the device language set per case.
class CMSTest : public testsupport::EngineTest {
protected:
    // The parent folders are made first because fs::copy creates only the last folder of its
    // target. Without the recursive option it copies the files lying directly in the folder and
    // leaves subfolders out.
    void SetUp() override {
        EngineTest::SetUp();
        fs::create_directories(dir / "assets/Resources/Localised/Strings");
        fs::copy(fs::path(GAME_ASSETS_DIR) / "Resources/Localised/Strings/CMS", dir / "assets/Resources/Localised/Strings/CMS");
    }
    // The device language and the preference are both set before Setup runs, as the choice under
    // test depends on them. An empty `saved` writes no preference at all, which stands for a
    // player who has never chosen.
    CMS& Make(const std::string& device, const std::string& saved = "") {
        auto bridge = std::make_unique<engine::platform::DesktopAndroidBridge>();
        bridge->SetLanguageOverride(device);
        engine::platform::Platform::SetAndroid(std::move(bridge));
        if (!saved.empty()) engine::platform::Platform::Prefs().SetString(CMS::LANGUAGE_PREF, saved);
        auto* cms = engine::GameObject::Create("CMS", nullptr)->AddComponent<CMS>();
        cms->Setup();
        return *cms;
    }
};

// `saved` holds a name such as SPANISH_MEXICAN, while the other fields hold codes. `active` is the
// saved language's code when that name is known, otherwise the device code uncut: device fr with
// ENGLISH saved gives en_GB, but with Klingon saved it gives fr.
struct LanguageCase {
    const char* device;
    const char* saved;
    const char* current;
    const char* active;  // the code the choice was made from
};

class LanguageChoice : public CMSTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, FromSavedValueOrDeviceCodeWithFallbacks) {
    const LanguageCase c = GetParam();
    CMS& cms = Make(c.device, c.saved);
    EXPECT_EQ(cms.GetCurrentLanguage(), c.current);
    EXPECT_EQ(cms.GetDeviceLanguage(), c.active);
    // rfind from position 0 can match only at the start of the text, so npos means the text does
    // not begin with the missing marker.
    EXPECT_EQ(cms.GetText(Strings::OK).rfind("!MISSING", 0), std::string::npos);
}

// Without a saved name the device code decides: es_MX becomes es_419, zh_TW becomes zh_Hant,
// de_AT_XX comes down to de, and a code with no match, such as xx_YY_ZZ, ends at en_GB. A known
// saved name wins over the device; an unknown one counts as none.
INSTANTIATE_TEST_SUITE_P(CMS, LanguageChoice, ::testing::Values(
    LanguageCase{"es_MX", "", "es_419", "es_MX"},
    LanguageCase{"zh_TW", "", "zh_Hant", "zh_TW"},
    LanguageCase{"pt_BR", "", "pt", "pt_BR"},
    LanguageCase{"fr_CA", "", "fr", "fr_CA"},
    LanguageCase{"zh_Hant_TW", "", "zh_Hant", "zh_Hant_TW"},
    LanguageCase{"de_AT_XX", "", "de", "de_AT_XX"},
    LanguageCase{"xx", "", "en_GB", "xx"},
    LanguageCase{"xx_YY_ZZ", "", "en_GB", "xx_YY_ZZ"},
    LanguageCase{"fr", "SPANISH_MEXICAN", "es_419", "es_419"},
    LanguageCase{"fr", "ENGLISH", "en_GB", "en_GB"},
    LanguageCase{"fr", "Klingon", "fr", "fr"}));

// A bad preference must not push the player to the en_GB fallback: the device's de still decides.
TEST_F(CMSTest, InvalidSavedLanguageIsLoggedAndTheDeviceLanguageServes) {
    CMS& cms = Make("de", "klingon");
    EXPECT_TRUE(log->Contains("saved language 'klingon'"));
    EXPECT_EQ(cms.GetCurrentLanguage(), "de");
    EXPECT_EQ(cms.GetText(Strings::STANDARD_LEVELS), "Normale Level");
}

TEST_F(CMSTest, MissingTextMarker) {
    CMS& cms = Make("en_GB");
    EXPECT_EQ(cms.GetText("NO_SUCH_KEY"), "!MISSING TEXT FOR KEY :: NO_SUCH_KEY!");
    // The key exists, but no language xx does. The result is the marker, not the text of the
    // current language, and the marker names only the key.
    EXPECT_EQ(cms.GetText(Strings::OK, "xx"), "!MISSING TEXT FOR KEY :: OK!");
    EXPECT_FALSE(cms.HasKey("NO_SUCH_KEY"));
    EXPECT_TRUE(cms.HasKey(Strings::OK));
}

// The handler reads the current language while it is being called, so `seen` shows that the new
// language is already in force when listeners hear of it.
TEST_F(CMSTest, ALanguageChangeRaisesTheEventOnceAfterTheChange) {
    CMS& cms = Make("en_GB");
    int raised = 0;
    std::string seen;
    cms.EventLanguageChanged.Add([&] {
        ++raised;
        seen = cms.GetCurrentLanguage();
    });
    cms.SetLanguage("fr");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(seen, "fr");
    EXPECT_EQ(cms.GetText(Strings::STANDARD_LEVELS), "Niveaux classiques");
    cms.SetLanguage("fr_CA");  // maps to the current one: moves on to another language
    EXPECT_EQ(raised, 2);
    EXPECT_NE(cms.GetCurrentLanguage(), "fr");
    EXPECT_EQ(cms.GetNextLanguage("zz_unknown"), "en_GB");
    EXPECT_EQ(cms.GetLanguageDisplayName("en_GB"), "English (United Kingdom)");
    // Display names need a listed code. SetLanguage maps fr_CA to fr, but the name lookup does no
    // such mapping.
    EXPECT_EQ(cms.GetLanguageDisplayName("fr_CA"), "LANGUAGE NOT FOUND");
}

TEST_F(CMSTest, BadSheetEntriesAreSkippedAndTheRestLoads) {
    // SetUp has already copied the built sheets here, so they are cleared to leave only the rows
    // below.
    fs::remove_all(dir / "assets/Resources/Localised/Strings/CMS");
    WriteResource("Localised/Strings/CMS/SupportedLangs.json", R"({"SheetName": "SupportedLangs", "dataArray": [
        {"KEY": "en_GB", "NAME": "English_United_Kingdom", "MAPSTO": ""},
        {"KEY": "fr", "NAME": "French", "MAPSTO": ""},
        {"KEY": "fr", "NAME": "French", "MAPSTO": "en_GB"},
        {"KEY": "de", "NAME": "German", "MAPSTO": ""}]})");
    // A column belongs to a language through its NAME, without underscores and with only the first
    // letter large: English_United_Kingdom is read from Englishunitedkingdom.
    WriteResource("Localised/Strings/CMS/Copy.json", R"({"SheetName": "Copy", "dataArray": [
        {"KEY": "HELLO", "Englishunitedkingdom": "Hello", "French": "Bonjour", "German": "Hallo"},
        {"KEY": "HELLO", "Englishunitedkingdom": "Hi again", "French": "Salut", "German": "Hi"},
        {"KEY": "BYE", "Englishunitedkingdom": "Bye", "French": "Au revoir", "German": "Tschüss"}]})");
    WriteResource("Localised/Strings/CMS/Empty.json", R"({"SheetName": "Empty"})");
    CMS& cms = Make("de");
    EXPECT_TRUE(log->Contains("language fr is listed twice"));
    EXPECT_TRUE(log->Contains("key HELLO repeats"));
    EXPECT_TRUE(log->Contains("Empty: text sheet has no rows"));
    EXPECT_EQ(cms.GetCurrentLanguage(), "de");
    // The first of two rows with the same key wins, so this is Hallo and not Hi.
    EXPECT_EQ(cms.GetText("HELLO"), "Hallo");
    EXPECT_EQ(cms.GetText("BYE"), "Tschüss");
    EXPECT_EQ(cms.GetText("HELLO", "fr"), "Bonjour");
    // The count is 4, as many as the sheet has rows, while the list of supported languages names
    // fr once and so holds three codes.
    EXPECT_EQ(cms.LanguageCount(), 4);
    EXPECT_EQ(cms.GetAllSupportedLanguages(), (std::vector<std::string>{"en_GB", "fr", "de"}));
}

// A number where a text belongs is logged and read as empty; the sheets still load.
TEST_F(CMSTest, WrongTypedFieldsAreSkippedNotFatal) {
    fs::remove_all(dir / "assets/Resources/Localised/Strings/CMS");
    WriteResource("Localised/Strings/CMS/SupportedLangs.json", R"({"SheetName": "SupportedLangs", "dataArray": [
        {"KEY": "en_GB", "NAME": "English_United_Kingdom", "MAPSTO": ""},
        {"KEY": "de", "NAME": "German", "MAPSTO": ["x"]}]})");
    WriteResource("Localised/Strings/CMS/Copy.json", R"({"SheetName": "Copy", "WorksheetName": 7, "dataArray": [
        {"KEY": "HELLO", "Englishunitedkingdom": "Hello", "German": 5},
        {"KEY": "BYE", "Englishunitedkingdom": "Bye", "German": "Tschüss"}]})");
    WriteResource("Localised/Strings/CMS/Odd.json", R"({"SheetName": 3, "dataArray": []})");
    CMS& cms = Make("de");
    EXPECT_TRUE(log->Contains("\"German\" is not a text; read as empty"));
    EXPECT_TRUE(log->Contains("\"SheetName\" is not a text"));
    EXPECT_TRUE(log->Contains("\"MAPSTO\" is not a text"));
    // The MAPSTO of de is an array. Read as empty, it leaves de a language of its own, so the
    // device code still selects it.
    EXPECT_EQ(cms.GetCurrentLanguage(), "de");
    EXPECT_EQ(cms.GetText("BYE"), "Tschüss");
    EXPECT_EQ(cms.GetText("HELLO", "en_GB"), "Hello");
}

// Make is not called, so there is no component and no device language; a call without a language
// gives the English text.
TEST_F(CMSTest, EditorPreviewsReadTheSheetsWithoutSetUp) {
    EXPECT_EQ(CMS::GetTextInEditor(Strings::STANDARD_LEVELS), "Standard Levels");
    EXPECT_EQ(CMS::GetTextInEditor(Strings::STANDARD_LEVELS, "de"), "Normale Level");
    EXPECT_EQ(CMS::GetTextInEditor(Strings::STANDARD_LEVELS, "zh_Hans"), "普通关卡");
    EXPECT_EQ(CMS::GetTextInEditor("NO_SUCH_KEY", "fr"), "!MISSING TEXT FOR KEY :: NO_SUCH_KEY!");
    auto languages = CMS::GetLanguagesInEditor();
    // This is the number of languages in the built sheet, so it has to change along with that
    // sheet.
    EXPECT_EQ(languages.size(), 13u);
    EXPECT_EQ(languages.front(), "en_GB");
    EXPECT_EQ(CMS::GetLanguageNamesInEditor().front(), "English (United Kingdom)");
    EXPECT_EQ(CMS::GetDisplayNameFromLanguage("pt"), "Portuguese (Brazil)");
    EXPECT_EQ(CMS::GetDisplayNameFromLanguage("xx"), "LANGUAGE NOT FOUND");
}

// Without the language sheet the current language is the word English, not a code, and the device
// code stays empty although the bridge reports fr. Even OK, a key of the built sheets, then gives
// the marker.
TEST_F(CMSTest, NoLanguageSheetLeavesEnglishAndMarkers) {
    fs::remove_all(dir / "assets/Resources/Localised/Strings/CMS");
    CMS& cms = Make("fr");
    EXPECT_EQ(cms.GetCurrentLanguage(), "English");
    EXPECT_EQ(cms.GetDeviceLanguage(), "");
    EXPECT_EQ(cms.GetText(Strings::OK), "!MISSING TEXT FOR KEY :: OK!");
}

} // namespace
