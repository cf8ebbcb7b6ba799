/*
 * Gives the localisation tests one table of languages, the asset paths and a JSON reader, so that
 * sheet columns, locale codes and language folders are all checked against the same rows.
 */
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace sheettest {

// The thirteen languages: `LanguageType` name, text-service code, text-sheet column, folder.
struct Lang {
    const char* type;
    // Compared exactly with the KEY cells of the language sheet, so case and underscores count.
    const char* code;
    const char* column;
    // Relative to the Resources folder under kAssets; texts.json of the language sits directly in
    // it.
    const char* folder;
};

inline constexpr Lang kLangs[] = {
    {"ENGLISH", "en_GB", "Englishunitedkingdom", "languages/english/"},
    {"FRENCH", "fr", "French", "languages/french/"},
    {"GERMAN", "de", "German", "languages/german/"},
    {"ITALIAN", "it", "Italian", "languages/italian/"},
    {"CHINESE_SIMPLIFIED", "zh_Hans", "Chinesesimplified", "languages/chinese_simplified/"},
    {"CHINESE_TRADITIONAL", "zh_Hant", "Chinesetraditional", "languages/chinese_traditional/"},
    {"KOREAN", "ko", "Korean", "languages/korean/"},
    {"RUSSIAN", "ru", "Russian", "languages/russian/"},
    {"SPANISH_CASTILLIAN", "es", "Spanish", "languages/spanish_castillan/"},
    {"SPANISH_MEXICAN", "es_419", "Spanishlatinamerica", "languages/spanish_mexican/"},
    {"PORTUGUESE", "pt", "Portuguesebrazil", "languages/portuguese/"},
    {"POLISH", "pl", "Polish", "languages/polish/"},
    {"TURKISH", "tr", "Turkish", "languages/turkish/"},
};

// Stays above kSheets, whose initialiser reads it.
inline const std::filesystem::path kAssets = GAME_ASSETS_DIR;
inline const std::filesystem::path kSheets = kAssets / "Resources/Localised/Strings/CMS";

// The parsed file, or a discarded value when it is missing or not JSON.
nlohmann::ordered_json ReadJson(const std::filesystem::path& path);

} // namespace sheettest
