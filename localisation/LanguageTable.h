#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One entry of a language table's "texts".
struct TextCopyData {
    std::string text;
    std::string font; // a font id of the table's "fonts"
};

// A language folder's "texts.json": texts by id, and the fonts and images the texts name.
struct LanguageTable {
    std::map<std::string, TextCopyData> texts;
    std::map<std::string, std::string> fonts;
    std::map<std::string, std::string> images;
};

// Reads a table; nullopt (logged) when `text` is no JSON object. Parts and entries of the
// wrong type are skipped with one log line; every valid entry is kept. `name` labels the logs.
std::optional<LanguageTable> ParseLanguageTable(std::string_view text, const std::string& name);
