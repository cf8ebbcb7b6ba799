/*
 * Turns the text service's language code into one of the game's languages and holds that
 * language's texts, fonts and images for lookup by id. Init applies the current code and then
 * listens; a later change runs the same path: code to LanguageType, type to folder, folder to JSON
 * table, then onChangeLanguage for the listeners. All state is static, so a lookup answers from
 * whichever table was loaded last. Before the first load the tables are unset, after a failed load
 * they are empty, and lookups give none in both cases.
 */
#include "localisation/LanguageController.h"
#include "engine/core/Json.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Sprite.h"
#include "framework/Services.h"
#include "localisation/CMS.h"
#include "monetisation/MonetisationManager.h"

#include <nlohmann/json.hpp>

namespace {

struct LanguageEntry {
    LanguageType type;
    const char* name;
    const char* folder;
};

// The rows must stay in the order of the LanguageType values, because Entry indexes by value:
// RUSSIAN, 7, takes the eighth row.
constexpr std::array<LanguageEntry, 13> kLanguages = {{
    {LanguageType::ENGLISH, "ENGLISH", "languages/english/"},
    {LanguageType::FRENCH, "FRENCH", "languages/french/"},
    {LanguageType::GERMAN, "GERMAN", "languages/german/"},
    {LanguageType::ITALIAN, "ITALIAN", "languages/italian/"},
    {LanguageType::CHINESE_SIMPLIFIED, "CHINESE_SIMPLIFIED", "languages/chinese_simplified/"},
    {LanguageType::CHINESE_TRADITIONAL, "CHINESE_TRADITIONAL", "languages/chinese_traditional/"},
    {LanguageType::KOREAN, "KOREAN", "languages/korean/"},
    {LanguageType::RUSSIAN, "RUSSIAN", "languages/russian/"},
    {LanguageType::SPANISH_CASTILLIAN, "SPANISH_CASTILLIAN", "languages/spanish_castillan/"},
    {LanguageType::SPANISH_MEXICAN, "SPANISH_MEXICAN", "languages/spanish_mexican/"},
    {LanguageType::PORTUGUESE, "PORTUGUESE", "languages/portuguese/"},
    {LanguageType::POLISH, "POLISH", "languages/polish/"},
    {LanguageType::TURKISH, "TURKISH", "languages/turkish/"},
}};

// English needs no row, since LanguageForCode falls back to it. Codes are compared whole, so
// "fr_CA" does not match "fr" and gives ENGLISH; a regional code needs its own row, as "pt_BR"
// has.
constexpr std::pair<std::string_view, LanguageType> kCodes[] = {
    {"fr", LanguageType::FRENCH},
    {"de", LanguageType::GERMAN},
    {"it", LanguageType::ITALIAN},
    {"zh_Hans", LanguageType::CHINESE_SIMPLIFIED},
    {"zh_Hant", LanguageType::CHINESE_TRADITIONAL},
    {"ko", LanguageType::KOREAN},
    {"ru", LanguageType::RUSSIAN},
    {"es", LanguageType::SPANISH_CASTILLIAN},
    {"es_419", LanguageType::SPANISH_MEXICAN},
    {"pt", LanguageType::PORTUGUESE},
    {"pt_BR", LanguageType::PORTUGUESE},
    {"pl", LanguageType::POLISH},
    {"tr", LanguageType::TURKISH},
};

const LanguageEntry& Entry(LanguageType type) {
    // The cast lets a value outside the enumeration, such as -1 or 13, be caught and given the
    // English row instead of indexing outside the table.
    const auto index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(kLanguages.size()) ? kLanguages[index] : kLanguages[0];
}

// The one subscription to the text service's language change.
Brackenfold::CMS::CMSEvent::Scoped& Subscription() {
    // Created on first use and kept for the run. Being a single slot, it is overwritten by a
    // second Init, not added to.
    static Brackenfold::CMS::CMSEvent::Scoped subscription;
    return subscription;
}

std::string CurrentCode() {
    const Brackenfold::CMS* cms = Brackenfold::Services::CMS();
    return cms ? cms->GetCurrentLanguage() : std::string();
}

// A resource path has no extension.
std::string ResourcePath(const std::string& folder, const std::string& file) {
    // Only the last extension goes: "flag.png" in "languages/french/" gives
    // "languages/french/flag", and "a.b.png" keeps "a.b". A name whose only dot comes first, such
    // as ".png", is kept whole.
    const auto dot = file.rfind('.');
    return folder + (dot == std::string::npos || dot == 0 ? file : file.substr(0, dot));
}

} // namespace

std::string LanguageTypeName(LanguageType type) { return Entry(type).name; }
std::string LanguageFolder(LanguageType type) { return Entry(type).folder; }

LanguageType LanguageForCode(std::string_view code) {
    for (const auto& [c, type] : kCodes)
        if (c == code) return type;
    return LanguageType::ENGLISH;
}

void LanguageController::Init() {
    Brackenfold::CMS* cms = Brackenfold::Services::CMS();
    if (!cms) {
        engine::Log::Error("LanguageController: no text service; the language tables are not loaded");
        return;
    }
    SetLanguage(GetLanguageFromCMS());
    Subscription() = Brackenfold::CMS::CMSEvent::Scoped(cms->EventLanguageChanged, [] { SetLanguage(); });
}

LanguageType LanguageController::GetLanguageFromCMS() {
    // Without a text service the code is empty, which matches no row and yields ENGLISH.
    const std::string code = CurrentCode();
    engine::Log::Warning("LANG --> Locale: " + code);
    return LanguageForCode(code);
}

void LanguageController::SetLanguage() { SetLanguage(GetLanguageFromCMS()); }

void LanguageController::SetLanguage(LanguageType type) {
    const std::string name = LanguageTypeName(type);
    engine::Log::Info("SETTING LANGUAGE : " + name);
    engine::platform::Platform::Prefs().SetString(Brackenfold::CMS::LANGUAGE_PREF, name);
    // The manager gets the service's code, not the game's name: under "pt_BR" the preference holds
    // PORTUGUESE but the manager is told "pt_BR".
    if (auto* manager = Orvex::MonetisationManager::MonetisationManager::Instance.get())
        manager->ChangeStoreLanguage(CurrentCode());
    language = type;
    // GetImage builds its paths from this folder, so it must change together with the tables and
    // before the listeners are called.
    path = LanguageFolder(type);
    LoadTable(path + "texts");
    onChangeLanguage.Raise();
}

void LanguageController::LoadTable(const std::string& assetPath) {
    engine::Log::Warning("Loading texts.json from " + assetPath);
    // All three are emptied before loading, so a missing or malformed table leaves no entries of
    // the previous language behind.
    texts.emplace();
    fonts.emplace();
    images.emplace();
    auto asset = engine::assets::Resources::Load<engine::assets::TextAsset>(assetPath);
    if (!asset) {
        engine::Log::Error("The language table " + assetPath + " is missing; texts, fonts and images are empty");
        return;
    }
    engine::Log::Info(asset->text);
    if (std::optional<LanguageTable> table = ParseLanguageTable(asset->text, assetPath)) {
        texts = std::move(table->texts);
        fonts = std::move(table->fonts);
        images = std::move(table->images);
    }
}

std::optional<TextCopyData> LanguageController::GetText(const std::string& id) {
    if (!texts || id.empty()) return std::nullopt;
    auto it = texts->find(id);
    if (it == texts->end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> LanguageController::GetFont(const std::string& id) {
    if (!fonts || id.empty()) return std::nullopt;
    auto it = fonts->find(id);
    if (it == fonts->end()) return std::nullopt;
    return it->second;
}

std::shared_ptr<engine::render::Sprite> LanguageController::GetImage(const std::string& id) {
    if (!images) return nullptr;
    auto it = images->find(id);
    if (it == images->end()) return nullptr;
    auto sprite = engine::assets::Resources::Load<engine::render::Sprite>(ResourcePath(path, it->second));
    if (!sprite) engine::Log::Error("The image " + path + it->second + " of " + id + " could not be loaded");
    return sprite;
}

// The tables become unset, not just empty, as they were before Init. The saved language preference
// is not touched.
void LanguageController::ResetForTests() {
    Subscription().Reset();
    onChangeLanguage.Clear();
    language = LanguageType::ENGLISH;
    path.clear();
    texts.reset();
    fonts.reset();
    images.reset();
}
