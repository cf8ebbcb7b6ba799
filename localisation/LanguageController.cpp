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
    const auto index = static_cast<int>(type);
    return index >= 0 && index < static_cast<int>(kLanguages.size()) ? kLanguages[index] : kLanguages[0];
}

// The one subscription to the text service's language change.
Brackenfold::CMS::CMSEvent::Scoped& Subscription() {
    static Brackenfold::CMS::CMSEvent::Scoped subscription;
    return subscription;
}

std::string CurrentCode() {
    const Brackenfold::CMS* cms = Brackenfold::Services::CMS();
    return cms ? cms->GetCurrentLanguage() : std::string();
}

// A resource path has no extension.
std::string ResourcePath(const std::string& folder, const std::string& file) {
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
    const std::string code = CurrentCode();
    engine::Log::Warning("LANG --> Locale: " + code);
    return LanguageForCode(code);
}

void LanguageController::SetLanguage() { SetLanguage(GetLanguageFromCMS()); }

void LanguageController::SetLanguage(LanguageType type) {
    const std::string name = LanguageTypeName(type);
    engine::Log::Info("SETTING LANGUAGE : " + name);
    engine::platform::Platform::Prefs().SetString(Brackenfold::CMS::LANGUAGE_PREF, name);
    if (auto* manager = Orvex::MonetisationManager::MonetisationManager::Instance.get())
        manager->ChangeStoreLanguage(CurrentCode());
    language = type;
    path = LanguageFolder(type);
    LoadTable(path + "texts");
    onChangeLanguage.Raise();
}

void LanguageController::LoadTable(const std::string& assetPath) {
    engine::Log::Warning("Loading texts.json from " + assetPath);
    texts.emplace();
    fonts.emplace();
    images.emplace();
    auto asset = engine::assets::Resources::Load<engine::assets::TextAsset>(assetPath);
    if (!asset) {
        engine::Log::Error("The language table " + assetPath + " is missing; texts, fonts and images are empty");
        return;
    }
    engine::Log::Info(asset->text);
    const auto doc = engine::ParseJson(asset->text);
    if (!doc.is_object()) {
        engine::Log::Error("The language table " + assetPath + " is not a JSON object; texts, fonts and images are empty");
        return;
    }
    // Wrong-typed parts are logged and skipped one by one; every valid entry is kept.
    auto member = [&](const char* key) -> const nlohmann::json* {
        auto it = doc.find(key);
        if (it == doc.end()) return nullptr;
        if (it->is_object()) return &*it;
        engine::Log::Error("The language table " + assetPath + ": \"" + key + "\" is not an object; it is skipped");
        return nullptr;
    };
    int skipped = 0;
    auto str = [&](const nlohmann::json& j, const char* key) {
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return std::string();
        if (it->is_string()) return it->get<std::string>();
        ++skipped;
        return std::string();
    };
    if (const auto* t = member("texts"))
        for (const auto& [id, entry] : t->items()) {
            if (entry.is_object()) (*texts)[id] = TextCopyData{str(entry, "text"), str(entry, "font")};
            else if (entry.is_string()) (*texts)[id] = TextCopyData{entry.get<std::string>(), std::string()};
            else ++skipped;
        }
    // Faces are the engine's named system fonts: a table's font is kept by name.
    if (const auto* f = member("fonts"))
        for (const auto& [id, file] : f->items()) {
            if (file.is_string()) (*fonts)[id] = file.get<std::string>();
            else ++skipped;
        }
    if (const auto* i = member("images"))
        for (const auto& [id, file] : i->items()) {
            if (file.is_string()) (*images)[id] = file.get<std::string>();
            else ++skipped;
        }
    if (skipped > 0)
        engine::Log::Error("The language table " + assetPath + " has " + std::to_string(skipped) +
                           " entries of the wrong type; they are skipped");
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

void LanguageController::ResetForTests() {
    Subscription().Reset();
    onChangeLanguage.Clear();
    language = LanguageType::ENGLISH;
    path.clear();
    texts.reset();
    fonts.reset();
    images.reset();
}
