// The built text sheets, language tables, key table and font presets, as their readers
// expect them.
#include "SheetFiles.h"
#include "localisation/keys/Strings.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace sheettest;
using ojson = nlohmann::ordered_json;

namespace {

// Every text key the game's code and scenes name.
const char* const kGameKeys[] = {
    "STANDARD_LEVELS", "SUPER_LEVELS", "MYSTERY_LEVELS", "MOON_PACK", "offline_error_heading",
    "offline_error", "YEAR_OF_BIRTH", "YYYY", "OK", "MORE_APPS", "FLUTTERING_FEATHERS", "UNLOCKED",
    "LETS_GO", "OOPS", "SOMETHING_WENT_WRONG", "RETRY_OR_TAP_THE_CLOSE_BUTTON", "RETRY", "BONUS",
    "COLLECT_ALL_GOLD_AMULETS", "WE_CAN_NOTIFY", "IF_YOU_LET", "NOT_NOW", "DONT_ALLOW", "ALLOW",
    "PRIVACY_POLICY", "CHAPTER1", "CHAPTER2", "SUPER_LEVEL_DESCRIPTION", "MYSTERY_LEVELS_DESCRIPTION",
    "languageName", "parents_gate_body", "privacy_policy"};

// The members of a copy row in their exact order. ordered_json keeps the order of the file and the
// test compares whole vectors, so a moved column fails just as a missing one does.
const std::vector<std::string> kRowMembers = {
    "KEY", "Englishunitedkingdom", "Chinesesimplified", "Chinesetraditional", "French", "German",
    "Italian", "Korean", "Portuguesebrazil", "Russian", "Spanishlatinamerica", "Spanish", "Turkish",
    "Polish"};

// Turns a NAME of the language sheet into its text-sheet column: underscores go, the first
// character kept is upper-cased and the rest lower-cased, so "English_United_Kingdom" gives
// "Englishunitedkingdom".
std::string ColumnFor(const std::string& name) {
    std::string c;
    for (char ch : name)
        if (ch != '_') c += static_cast<char>(c.empty() ? std::toupper(static_cast<unsigned char>(ch))
                                                        : std::tolower(static_cast<unsigned char>(ch)));
    return c;
}

// Parses both sheets once per suite into statics that the tests only read. DeviceLanguage inherits
// this and, being a suite of its own, loads them again for its cases.
class TextSheets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        copy_ = ReadJson(kSheets / "Copy.json");
        langs_ = ReadJson(kSheets / "SupportedLangs.json");
    }
    // Throws when the sheet is discarded or has no dataArray, which is why the two sheet tests
    // assert is_object() before they ask for rows.
    static const ojson& Rows(const ojson& sheet) { return sheet.at("dataArray"); }
    // KEY -> MAPSTO of the language sheet.
    static std::map<std::string, std::string> MapsTo() {
        // An empty value marks a locale with texts of its own. A repeated KEY would leave its last
        // MAPSTO here; duplicates are reported by the language sheet test.
        std::map<std::string, std::string> m;
        for (const auto& row : Rows(langs_)) m[row.at("KEY")] = row.at("MAPSTO");
        return m;
    }
    static inline ojson copy_, langs_;
};

// Checks the shape of each row first, then the keys collected on the way against kGameKeys.
TEST_F(TextSheets, CopySheetHoldsEveryGameKeyWithATextInEveryLanguage) {
    ASSERT_TRUE(copy_.is_object());
    EXPECT_EQ(copy_.at("SheetName"), "Copy");
    std::set<std::string> keys;
    for (const auto& row : Rows(copy_)) {
        std::vector<std::string> members;
        for (const auto& [name, value] : row.items()) {
            members.push_back(name);
            // Has to be an ASSERT: get<std::string>() on the next line would throw for any other
            // kind of value.
            ASSERT_TRUE(value.is_string()) << name;
            EXPECT_FALSE(value.get<std::string>().empty()) << row.at("KEY") << " " << name;
        }
        EXPECT_EQ(members, kRowMembers) << row.dump();
        EXPECT_TRUE(keys.insert(row.at("KEY")).second) << "duplicate key " << row.at("KEY");
    }
    // Works in one direction: a key the game names must be in the sheet, while a sheet key absent
    // from kGameKeys is accepted.
    for (const char* key : kGameKeys) EXPECT_TRUE(keys.count(key)) << "missing key " << key;
}

// Splits the rows by kLangs: a code found there must have an empty MAPSTO and a NAME that selects
// its column, while any other locale must map to a code found there. The last loop makes sure that
// no language lacks a row.
TEST_F(TextSheets, LanguageSheetGivesEachLanguageItsColumnAndMapsEveryOtherLocale) {
    ASSERT_TRUE(langs_.is_object());
    EXPECT_EQ(langs_.at("SheetName"), "SupportedLangs");
    ASSERT_FALSE(Rows(langs_).empty());
    EXPECT_EQ(Rows(langs_)[0].at("KEY"), "en_GB") << "the first row is the fallback language";
    std::map<std::string, const Lang*> own;
    for (const auto& l : kLangs) own[l.code] = &l;
    std::set<std::string> seen;
    for (const auto& row : Rows(langs_)) {
        const std::string key = row.at("KEY"), name = row.at("NAME"), mapsTo = row.at("MAPSTO");
        EXPECT_TRUE(seen.insert(key).second) << "duplicate locale " << key;
        EXPECT_FALSE(name.empty()) << key;
        // The count check also keeps own[key] below from inserting a null pointer for an unknown
        // locale.
        if (own.count(key)) {
            EXPECT_EQ(mapsTo, "") << key;
            EXPECT_EQ(ColumnFor(name), own[key]->column) << key;
        } else {
            // Mapping takes a single step: the target must itself be a language with texts, so a
            // locale can't map to another mapped locale.
            EXPECT_TRUE(own.count(mapsTo)) << key << " maps to " << mapsTo;
        }
    }
    for (const auto& l : kLangs) EXPECT_TRUE(seen.count(l.code)) << l.code;
}

// The language a device code ends up with, by the text service's determination rule.
struct DeviceCase {
    const char* device;
    const char* served;
};

// GoogleTest finds this through the namespace of its argument, so it stays beside DeviceCase.
// Failures then show the device code instead of the raw bytes of the struct.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.device; }

class DeviceLanguage : public TextSheets, public ::testing::WithParamInterface<DeviceCase> {};

// Follows the rule step by step on the real sheet: the full code, then the code without its last
// part, then its first part alone, and the first row when none of these is listed. MAPSTO is
// applied once, to whichever candidate was found.
TEST_P(DeviceLanguage, ResolvesToTheExpectedTexts) {
    const auto mapsTo = MapsTo();
    const std::string first = Rows(langs_)[0].at("KEY");
    std::string code = GetParam().device, candidate;
    if (mapsTo.count(code)) {
        candidate = code;
    } else if (code.find('_') != std::string::npos) {
        // Cuts only the last part, so an unlisted "zh_Hant_TW" becomes "zh_Hant" and keeps its
        // script, where cutting at the first underscore would leave "zh".
        candidate = code.substr(0, code.rfind('_'));
        // Reached with two or more parts left and no match: an unlisted "sr_Latn" is reduced to
        // "sr".
        if (!mapsTo.count(candidate) && candidate.find('_') != std::string::npos)
            candidate = candidate.substr(0, candidate.find('_'));
    }
    std::string served = first;
    // An unlisted code without an underscore leaves candidate empty, finds no row and keeps the
    // first row's language. For a listed one, an empty MAPSTO means the candidate serves itself.
    if (mapsTo.count(candidate)) served = mapsTo.at(candidate).empty() ? candidate : mapsTo.at(candidate);
    EXPECT_EQ(served, GetParam().served);
}

INSTANTIATE_TEST_SUITE_P(Codes, DeviceLanguage, ::testing::Values(
    DeviceCase{"en_US", "en_GB"}, DeviceCase{"en_GB", "en_GB"}, DeviceCase{"fr_CA", "fr"},
    DeviceCase{"de_AT", "de"}, DeviceCase{"it_CH", "it"}, DeviceCase{"zh_Hant_TW", "zh_Hant"},
    DeviceCase{"zh_TW", "zh_Hant"}, DeviceCase{"zh_HK", "zh_Hant"}, DeviceCase{"zh_CN", "zh_Hans"},
    DeviceCase{"zh", "zh_Hans"}, DeviceCase{"yue_Hant_HK", "zh_Hant"}, DeviceCase{"ko_KR", "ko"},
    DeviceCase{"ru_UA", "ru"}, DeviceCase{"es_ES", "es"}, DeviceCase{"es_MX", "es_419"},
    DeviceCase{"es_US", "es_419"}, DeviceCase{"pt_BR", "pt"}, DeviceCase{"pt_PT", "pt"},
    DeviceCase{"pl_PL", "pl"}, DeviceCase{"tr_TR", "tr"}, DeviceCase{"ja_JP", "en_GB"},
    DeviceCase{"sr_Latn_XK", "en_GB"}, DeviceCase{"xx", "en_GB"}));

// Compares the table of each language with its column in the copy sheet. Equal sizes together with
// every sheet key being present rule out extra keys in the table.
TEST_F(TextSheets, EachLanguageTableHoldsTheSheetTextsOfItsLanguage) {
    for (const auto& l : kLangs) {
        SCOPED_TRACE(l.folder);
        const ojson table = ReadJson(kAssets / "Resources" / l.folder / "texts.json");
        ASSERT_TRUE(table.is_object());
        ASSERT_TRUE(table.at("fonts").is_object());
        ASSERT_TRUE(table.at("images").is_object());
        const ojson& texts = table.at("texts");
        EXPECT_EQ(texts.size(), Rows(copy_).size());
        for (const auto& row : Rows(copy_)) {
            const std::string key = row.at("KEY");
            // Guards the lookups below: operator[] on a const object is undefined for a key that
            // isn't there.
            ASSERT_TRUE(texts.contains(key)) << key;
            EXPECT_EQ(texts[key].at("text"), row.at(l.column)) << key;
            EXPECT_TRUE(texts[key].at("font").is_string()) << key;
        }
    }
}

// Each column in its own script: Hangul for Korean, Cyrillic for Russian, and no
// character of the other Chinese script.
TEST_F(TextSheets, TextsAreInTheirLanguagesScripts) {
    // The same characters in both scripts, in matching order. Only characters written differently
    // belong here, since one that both scripts use would make correct text fail.
    const std::u32string simplifiedOnly = U"关级锁网应护奖隐后说许简体试点问飘来闯惊吗们数";
    const std::u32string traditionalOnly = U"關級鎖網應護獎隱後說許簡體試點問飄來闖驚嗎們數";
    // Turns UTF-8 into code points so that the checks can compare whole characters. The JSON
    // parser has already refused strings that aren't valid UTF-8.
    auto decode = [](const std::string& s) {
        std::u32string out;
        for (std::size_t i = 0; i < s.size();) {
            const auto c = static_cast<unsigned char>(s[i]);
            // The lead byte gives the length, and 0x7F >> n masks out its marker bits. For the
            // bytes EB 8B AC, n is 3 and the mask 0x0F leaves 0xB; adding six bits from each
            // following byte gives 0x2CB, then 0xB2EC, a Hangul syllable.
            const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = n == 1 ? c : c & (0x7F >> n);
            for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
            out += cp;
            i += n;
        }
        return out;
    };
    // Both bounds are inclusive. One character in the range is enough, so digits, punctuation and
    // Latin words may stand beside it.
    auto any = [](const std::u32string& t, char32_t lo, char32_t hi) {
        for (char32_t c : t)
            if (c >= lo && c <= hi) return true;
        return false;
    };
    for (const auto& row : Rows(copy_)) {
        const std::string key = row.at("KEY");
        EXPECT_TRUE(any(decode(row.at("Korean")), 0xAC00, 0xD7A3)) << key;
        EXPECT_TRUE(any(decode(row.at("Russian")), 0x0400, 0x04FF)) << key;
        const auto hans = decode(row.at("Chinesesimplified")), hant = decode(row.at("Chinesetraditional"));
        EXPECT_TRUE(any(hans, 0x4E00, 0x9FFF)) << key;
        EXPECT_TRUE(any(hant, 0x4E00, 0x9FFF)) << key;
        for (char32_t c : traditionalOnly) EXPECT_EQ(hans.find(c), std::u32string::npos) << key;
        for (char32_t c : simplifiedOnly) EXPECT_EQ(hant.find(c), std::u32string::npos) << key;
    }
}

// The order is part of the check: the key table must list the text keys in copy sheet order, then
// the locale codes in language sheet order, each paired with the name of its sheet.
TEST_F(TextSheets, KeyTableListsTextKeysThenLocaleCodesWithTheirSheets) {
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& row : Rows(copy_)) expected.emplace_back(row.at("KEY"), "Copy");
    for (const auto& row : Rows(langs_)) expected.emplace_back(row.at("KEY"), "SupportedLangs");
    // Stops here on a different length, because the loop indexes both lists by the same position.
    ASSERT_EQ(StringsPath::Paths.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(StringsPath::Paths[i].first, expected[i].first);
        EXPECT_EQ(StringsPath::Paths[i].second, expected[i].second);
    }
    // A sample of the constants: the value is the sheet key itself, letter case included.
    EXPECT_STREQ(Strings::STANDARD_LEVELS, "STANDARD_LEVELS");
    EXPECT_STREQ(Strings::offline_error_heading, "offline_error_heading");
    EXPECT_STREQ(Strings::en_GB, "en_GB");
    EXPECT_STREQ(Strings::or_, "or"); // a locale code that is a C++ keyword
}

TEST_F(TextSheets, FontPresetsNameTheSystemFontsAndOnlyTheGamesLanguages) {
    const std::set<std::string> systemFonts = {"DejaVu Sans", "WenQuanYi Micro Hei"};
    const ojson ui = ReadJson(kAssets / "Resources/UI/UIConfig.json");
    ASSERT_TRUE(ui.is_object());
    for (const char* type : {"Default", "Title"})
        for (const char* member : {"Font", "RichFont"})
            EXPECT_TRUE(systemFonts.count(ui.at(type).at(member).get<std::string>())) << type << "." << member;

    const ojson fonts = ReadJson(kAssets / "Resources/Fonts/LocalisedFonts.json");
    ASSERT_TRUE(fonts.is_object());
    // The default set goes in first, so index 0 below is the one set that isn't tied to a language
    // and skips the language checks.
    std::vector<ojson> sets{fonts.at("DefaultFont")};
    for (const auto& s : fonts.at("FallbackFontsForLanguage")) sets.push_back(s);
    std::set<std::string> codes, seen;
    for (const auto& l : kLangs) codes.insert(l.code);
    std::map<std::string, std::string> fontOf;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const ojson& s = sets[i];
        const std::string font = s.at("Font");
        // An empty font name is accepted; a name that is given must be one of the system fonts.
        EXPECT_TRUE(font.empty() || systemFonts.count(font)) << font;
        for (const char* number : {"TopMargin", "LineSpacing", "YOffset"}) EXPECT_TRUE(s.at(number).is_number());
        if (i == 0) continue;
        const std::string lang = s.at("Language");
        EXPECT_TRUE(codes.count(lang)) << "matching is exact: " << lang << " is never current";
        EXPECT_TRUE(seen.insert(lang).second) << "only the first set of " << lang << " applies";
        fontOf[lang] = font;
    }
    // A language without a set gets an empty string from operator[], so a missing set fails here
    // as a wrong font does.
    for (const char* cjk : {"zh_Hans", "zh_Hant", "ko"}) EXPECT_EQ(fontOf[cjk], "WenQuanYi Micro Hei") << cjk;
}

} // namespace

#include "engine/reflect/TypeRegistry.h"
#include "localisation/CMSAttributes.h"
#include "support/EngineTest.h"

namespace {

// Fields marked as holding a sheet key: in every shipped scene and template each such value
// is a key of the text sheet (or empty).
TEST(SheetKeyFields, EveryMarkedFieldOfTheShippedFilesNamesAKeyOfTheSheet) {
    // Comes before the lookups, which find types by name in the registry.
    testsupport::RegisterAllOnce();
    const auto* text = engine::reflect::Registry::Find("LocalisedTextBase");
    ASSERT_NE(text, nullptr);
    for (const char* field : {"cmsKeyString", "androidCmsKeyString"}) {
        const auto* info = text->FindField(field);
        ASSERT_NE(info, nullptr) << field;
        EXPECT_EQ(info->attributes, std::vector<std::string>{Brackenfold::CMSAttribute::kName}) << field;
    }
    std::set<std::string> keys;
    const ojson copy = ReadJson(kSheets / "Copy.json");
    for (const auto& row : copy.value("dataArray", ojson::array())) keys.insert(row.value("KEY", ""));
    // With no keys, each non-empty marked field would be reported as unknown; this stops at the
    // cause instead.
    ASSERT_FALSE(keys.empty());
    int marked = 0;
    // Visits a JSON tree depth first, with `where` carrying the file name for messages. It is a
    // std::function because the lambda calls itself through the captured name.
    std::function<void(const ojson&, const std::string&)> walk = [&](const ojson& node, const std::string& where) {
        if (node.is_array())
            for (const auto& item : node) walk(item, where);
        if (!node.is_object()) return;
        // Only an object whose "type" names a registered type has its members checked against that
        // type's fields. Other objects are still searched further down.
        if (node.contains("type") && node["type"].is_string())
            if (const auto* type = engine::reflect::Registry::Find(node["type"].get<std::string>()))
                for (const auto& [name, value] : node.items()) {
                    const auto* info = type->FindField(name);
                    if (!info || !value.is_string()) continue;
                    if (std::find(info->attributes.begin(), info->attributes.end(), Brackenfold::CMSAttribute::kName) ==
                        info->attributes.end())
                        continue;
                    // Counted before the key check, so an empty marked field also shows that the
                    // walk reached one.
                    ++marked;
                    const std::string key = value.get<std::string>();
                    EXPECT_TRUE(key.empty() || keys.count(key)) << where << ": " << name << " \"" << key << "\"";
                }
        // Runs for typed and untyped objects alike, since a typed object may be nested at any
        // depth.
        for (const auto& [name, value] : node.items()) walk(value, where);
    };
    for (const char* folder : {"scenes", "Resources"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / folder))
            if (entry.path().extension() == ".json") walk(ReadJson(entry.path()), entry.path().filename().string());
    // Without this the test would pass when the walk met no marked field at all.
    EXPECT_GT(marked, 0) << "the shipped files use marked fields";
}

} // namespace
