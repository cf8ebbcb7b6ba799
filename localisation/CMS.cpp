/*
 * Loads the language sheet and the text sheets, builds one text table per language, and picks the
 * current language from the saved choice or the device's. Setup comes first: it fills the ordered
 * language list on which fallback, cycling and the list of supported languages rest. After that,
 * GetText reads the current language's table, and ChangeLanguage moves to another one and raises
 * the event. The editor functions are static, load the sheets on each call and leave the service's
 * state alone.
 */
#include "localisation/CMS.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "localisation/Locale.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Brackenfold {
namespace {

// The column contract: NAME with its first letter upper case, the rest lower case, no "_".
std::string ColumnFor(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '_') continue;
        // Testing out rather than the position gives the capital to the first kept letter, even
        // after a leading "_"; "English_United_Kingdom" becomes "Englishunitedkingdom". The
        // unsigned char cast is needed because toupper and tolower are undefined for negative
        // values.
        out += out.empty() ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                           : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

// The lookup is by exact name, so a stored code such as "fr" also gives an empty string, which
// Setup reports as not being a language name.
std::string CMS::CodeForLanguageType(const std::string& name) {
    static const std::map<std::string, std::string> codes = {
        {"FRENCH", "fr"},        {"GERMAN", "de"},         {"ITALIAN", "it"},
        {"CHINESE_SIMPLIFIED", "zh_Hans"}, {"CHINESE_TRADITIONAL", "zh_Hant"}, {"KOREAN", "ko"},
        {"RUSSIAN", "ru"},       {"SPANISH_CASTILLIAN", "es"}, {"SPANISH_MEXICAN", "es_419"},
        {"PORTUGUESE", "pt"},    {"POLISH", "pl"},         {"TURKISH", "tr"},
        {"ENGLISH", "en_GB"}};
    auto it = codes.find(name);
    return it == codes.end() ? std::string() : it->second;
}

void CMS::Setup() {
    _textForKey.clear();
    _fallbackLanguages.clear();
    const std::string langsPath = std::string(SHEETS_PATH) + "/SupportedLangs";
    // The cast gives null when the load fails or yields another kind of sheet. Setup then stops
    // below with an empty language list, and GetText answers with the missing-text marker.
    _langs = std::dynamic_pointer_cast<SupportedLangs>(engine::assets::Resources::Load<BrackenfoldCMSObjectBase>(langsPath));
    engine::Log::Info("_langs" + (_langs ? _langs->ToString() : std::string(" none")));
    auto sheets = engine::assets::Resources::LoadAll<BrackenfoldCMSObjectBase>(SHEETS_PATH);
    engine::Log::Info("cmsObjs" + std::to_string(sheets.size()));
    for (const auto& s : sheets) engine::Log::Info(s->ToString());
    if (!_langs) return;
    if (_langs->dataArray.empty()) {
        engine::Log::Error(langsPath + ": the language sheet has no rows; no texts are loaded");
        _langs.reset();
        return;
    }
    // Empty text sheets are reported here, once each; the loading loop below visits every sheet
    // again for each language.
    for (const auto& s : sheets)
        if (!dynamic_cast<const SupportedLangs*>(s.get()) && s->dataArray.empty())
            engine::Log::Error(std::string(SHEETS_PATH) + "/" + s->SheetName + ": text sheet has no rows; skipped");

    std::set<std::string> seen;
    for (const auto& row : _langs->dataArray) {
        const std::string& key = row.at("KEY");
        // A repeated key would also stall cycling: GetNextLanguage looks for the first match, so
        // in a list a, a, b the language after a would be a again.
        if (!seen.insert(key).second) {
            engine::Log::Error(langsPath + ": language " + key + " is listed twice; the later row is skipped");
            continue;
        }
        _fallbackLanguages.emplace_back(key, row.at("MAPSTO"));
        for (const auto& s : sheets) LoadDataFromSpreadsheet(*s, key, row.at("NAME"));
    }
    LoadDisplayNames();
    // The texts have been copied into the tables by now, and _langs keeps its own hold on the
    // language sheet.
    engine::assets::Resources::UnloadUnusedAssets();

    std::string code = Locale::GetLanguage();
    auto& prefs = engine::platform::Platform::Prefs();
    // A saved choice overrides the device's language, but only if its name is known; otherwise the
    // device's code stays in force.
    if (prefs.HasKey(LANGUAGE_PREF)) {
        const std::string saved = prefs.GetString(LANGUAGE_PREF);
        const std::string savedCode = CodeForLanguageType(saved);
        if (savedCode.empty())
            engine::Log::Error("[CMS] saved language '" + saved + "' is not a language name; using the device language");
        else
            code = savedCode;
    }
    DetermineCurrentLanguage(code);
    engine::Log::Info("[CMS] Active Locale ---- " + code);
    engine::Log::Info("[CMS] Current Locale ---- " + _currentLanguage);
}

// The locale names the table to fill and lookupName the column to read: a language row with KEY
// "fr" and NAME "French" puts the texts of column "French" under "fr". A sheet without that column
// adds nothing for the language.
void CMS::LoadDataFromSpreadsheet(const BrackenfoldCMSObjectBase& sheet, const std::string& locale,
                                  const std::string& lookupName) {
    if (dynamic_cast<const SupportedLangs*>(&sheet)) return;
    const std::string column = ColumnFor(lookupName);
    const auto& props = sheet.Properties();
    if (std::find(props.begin(), props.end(), column) == props.end()) return;
    for (const auto& row : sheet.dataArray) {
        auto& table = _textForKey[locale];
        const std::string& key = row.at("KEY");
        // The table is shared by all sheets, so a key must be unique across them; the first sheet
        // loaded wins.
        if (table.contains(key)) {
            engine::Log::Error(std::string(SHEETS_PATH) + "/" + sheet.SheetName + ": key " + key + " repeats for " +
                               locale + "; the repeat is skipped");
            continue;
        }
        table.emplace(key, row.at(column));
    }
}

bool CMS::IsKey(const std::string& code) const {
    return std::any_of(_fallbackLanguages.begin(), _fallbackLanguages.end(),
                       [&](const auto& e) { return e.first == code; });
}

const std::string& CMS::FirstKey() const {
    // A static empty string lets the function return a reference that stays valid even when no
    // language is listed.
    static const std::string none;
    return _fallbackLanguages.empty() ? none : _fallbackLanguages.front().first;
}

// Shortens the code until it matches a listed key, and takes the first listed language if nothing
// does. "fr_CA" is tried as "fr"; "zh_Hans_CN" is tried as "zh_Hans" and then as "zh".
void CMS::DetermineCurrentLanguage(const std::string& code) {
    // The code is kept as requested, before any fallback, because cycling continues from it and
    // not from the language that was finally chosen.
    _deviceLanguage = code;
    if (_fallbackLanguages.empty()) return;
    std::string candidate = code;
    if (!IsKey(candidate)) {
        if (candidate.find('_') == std::string::npos) {
            _currentLanguage = FirstKey();
            return;
        }
        candidate = candidate.substr(0, candidate.rfind('_'));
        if (!IsKey(candidate)) {
            if (candidate.find('_') == std::string::npos) {
                _currentLanguage = FirstKey();
                return;
            }
            candidate = candidate.substr(0, candidate.find('_'));
        }
    }
    for (const auto& [key, mapsTo] : _fallbackLanguages)
        if (key == candidate) {
            // MAPSTO is followed for one step only, and its target is not looked up in the list.
            _currentLanguage = mapsTo.empty() ? key : mapsTo;
            return;
        }
    _currentLanguage = FirstKey();
}

// Tries codes until the current language differs from the old one, at most once per listed
// language. With the list en, fr (mapped to en), de, cycling from en asks for fr, gets en again,
// and so moves on to de. The old language is copied first, since each try overwrites the member.
void CMS::ChangeLanguage(std::string code) {
    const std::string old = _currentLanguage;
    engine::Log::Warning("CHANGING LANG: " + old + " --> " + code);
    for (size_t i = 0; i < _fallbackLanguages.size(); ++i) {
        DetermineCurrentLanguage(code);
        if (_currentLanguage != old) break;
        code = GetNextLanguage(_deviceLanguage);
    }
    EventLanguageChanged.Raise();
}

// Expects a code from the KEY column, not a name such as "FRENCH"; a name that is not listed as a
// key falls back to the first language. LANGUAGE_PREF is not written here, so keeping the choice
// for the next Setup is up to the caller.
void CMS::SetLanguage(const std::string& langName) {
    engine::Log::Info("Setting language " + langName);
    ChangeLanguage(langName);
}

void CMS::CycleLanguage() { ChangeLanguage(GetNextLanguage(_deviceLanguage)); }

std::string CMS::GetNextLanguage(const std::string& lang) const {
    // Writing i + 1 < size() keeps an empty list from underflowing, as size() - 1 would. The last
    // language and an unknown one both lead back to the first.
    for (size_t i = 0; i + 1 < _fallbackLanguages.size(); ++i)
        if (_fallbackLanguages[i].first == lang) return _fallbackLanguages[i + 1].first;
    return FirstKey();
}

std::string CMS::GetText(const std::string& key) const { return GetText(key, _currentLanguage); }

std::string CMS::GetText(const std::string& key, const std::string& lang) const {
    // find is used rather than operator[], which would insert an empty table for an unknown
    // language and cannot be called on a const map.
    auto table = _textForKey.find(lang);
    if (table == _textForKey.end()) return MissingText(key);
    auto it = table->second.find(key);
    return it == table->second.end() ? MissingText(key) : it->second;
}

bool CMS::HasKey(const std::string& key) const {
    auto table = _textForKey.find(_currentLanguage);
    return table != _textForKey.end() && table->second.contains(key);
}

// "zh_Hans" gives "zh"; without a "_" find returns npos and substr keeps the whole code.
std::string CMS::GetCurrentShortenedLanguage() const { return _currentLanguage.substr(0, _currentLanguage.find('_')); }

std::vector<std::string> CMS::GetAllSupportedLanguages() const {
    std::vector<std::string> out;
    for (const auto& [key, mapsTo] : _fallbackLanguages)
        if (mapsTo.empty()) out.push_back(key);
    return out;
}

int CMS::GetIndexOfCurrentLanguage() const {
    auto all = GetAllSupportedLanguages();
    auto it = std::find(all.begin(), all.end(), _currentLanguage);
    // The index refers to GetAllSupportedLanguages. A result of 0 can mean the first language or
    // one that is not in that list.
    return it == all.end() ? 0 : static_cast<int>(it - all.begin());
}

// Counts all rows, aliases and repeated keys included, so it can exceed the size of
// GetAllSupportedLanguages.
int CMS::LanguageCount() const { return _langs ? static_cast<int>(_langs->dataArray.size()) : 0; }

// The pointer refers to a row inside the loaded sheet, so do not keep it across another Setup.
const BrackenfoldCMSObjectBase::Row* CMS::GetLanguageDataForCode(const std::string& code) const {
    if (!_langs) return nullptr;
    for (const auto& row : _langs->dataArray)
        if (row.at("KEY") == code) return &row;
    return nullptr;
}

std::string CMS::DisplayName(const std::string& name) {
    auto first = name.find('_');
    if (first == std::string::npos) return name;
    std::string rest = name.substr(first + 1);
    std::replace(rest.begin(), rest.end(), '_', ' ');
    return name.substr(0, first) + " (" + rest + ")";
}

void CMS::LoadDisplayNames() {
    _displayNames.clear();
    // The row lookup cannot return null here, as the keys in the list were taken from the rows of
    // the same sheet. Aliases get no display name.
    for (const auto& [key, mapsTo] : _fallbackLanguages)
        if (mapsTo.empty()) _displayNames[key] = DisplayName(GetLanguageDataForCode(key)->at("NAME"));
}

// ---------------------------------------------------------------- editor previews

namespace {
using Sheets = std::vector<std::shared_ptr<BrackenfoldCMSObjectBase>>;

Sheets EditorSheets() { return engine::assets::Resources::LoadAll<BrackenfoldCMSObjectBase>(CMS::SHEETS_PATH); }

std::vector<const BrackenfoldCMSObjectBase::Row*> LanguageRows(const Sheets& sheets) {
    std::vector<const BrackenfoldCMSObjectBase::Row*> rows;
    for (const auto& s : sheets)
        if (dynamic_cast<const SupportedLangs*>(s.get()))
            for (const auto& row : s->dataArray) rows.push_back(&row);
    return rows;
}

// The `column` text of the first row (over all sheets) whose KEY is `key`; the marker,
// logged, when that row has no such column.
std::string PreviewText(const Sheets& sheets, const std::string& key, const std::string& column) {
    for (const auto& s : sheets)
        for (const auto& row : s->dataArray) {
            if (row.at("KEY") != key) continue;
            auto it = row.find(column);
            if (it != row.end()) return it->second;
            engine::Log::Error("Error getting text for " + key + ": sheet " + s->SheetName + " has no column " + column);
            return CMS::MissingText(key);
        }
    return CMS::MissingText(key);
}
} // namespace

std::string CMS::GetTextInEditor(const std::string& key) {
    std::string text = PreviewText(EditorSheets(), key, "Englishunitedkingdom");
    engine::assets::Resources::UnloadUnusedAssets();
    return text;
}

// The column follows the same contract as at run time, so every language previews.
std::string CMS::GetTextInEditor(const std::string& key, const std::string& lang) {
    // Kept in a local because the row pointers used below refer into these sheets.
    const Sheets sheets = EditorSheets();
    // This column stays in use when the language sheet does not list lang.
    std::string column = "Englishunitedkingdom";
    for (const auto* row : LanguageRows(sheets))
        if (row->at("KEY") == lang) column = ColumnFor(row->at("NAME"));
    std::string text = PreviewText(sheets, key, column);
    engine::assets::Resources::UnloadUnusedAssets();
    return text;
}

std::vector<std::string> CMS::GetLanguagesInEditor() {
    std::vector<std::string> out;
    for (const auto* row : LanguageRows(EditorSheets()))
        if (row->at("MAPSTO").empty()) out.push_back(row->at("KEY"));
    engine::assets::Resources::UnloadUnusedAssets();
    return out;
}

// Uses the same filter and row order as GetLanguagesInEditor, so equal indexes in the two lists
// mean the same language.
std::vector<std::string> CMS::GetLanguageNamesInEditor() {
    std::vector<std::string> out;
    for (const auto* row : LanguageRows(EditorSheets()))
        if (row->at("MAPSTO").empty()) out.push_back(DisplayName(row->at("NAME")));
    engine::assets::Resources::UnloadUnusedAssets();
    return out;
}

// Reads the sheets directly, so it also names aliases, which GetLanguageDisplayName does not find.
std::string CMS::GetDisplayNameFromLanguage(const std::string& language) {
    std::string out = "LANGUAGE NOT FOUND";
    for (const auto* row : LanguageRows(EditorSheets()))
        if (row->at("KEY") == language) {
            out = DisplayName(row->at("NAME"));
            break;
        }
    engine::assets::Resources::UnloadUnusedAssets();
    return out;
}

std::string CMS::GetLanguageDisplayName(const std::string& language) const {
    auto it = _displayNames.find(language);
    return it == _displayNames.end() ? "LANGUAGE NOT FOUND" : it->second;
}

} // namespace Brackenfold
