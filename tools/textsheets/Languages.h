#pragma once
#include <array>
#include <string_view>

namespace textsheets {

// One language the game has texts in: its `LanguageType` name, its text-service code, the
// text sheet's column it reads and the resource folder of its language table.
struct Language {
    std::string_view type;
    std::string_view code;
    std::string_view column;
    std::string_view folder;
};

// In `LanguageType` order (ENGLISH = 0 ... TURKISH = 12).
inline constexpr std::array<Language, 13> kLanguages{{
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
}};

// The row properties of the text sheet after KEY, in the order the sheet record declares them.
inline constexpr std::array<std::string_view, 13> kCopyColumns{
    "Englishunitedkingdom", "Chinesesimplified", "Chinesetraditional", "French", "German",
    "Italian", "Korean", "Portuguesebrazil", "Russian", "Spanishlatinamerica", "Spanish",
    "Turkish", "Polish"};

} // namespace textsheets
