#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace textsheets {

// One key of the text sheet with its text per language, in `kLanguages` order.
struct CopyEntry {
    std::string key;
    std::vector<std::string> texts;
};

struct LangRow {
    std::string key;
    std::string name;
    std::string mapsTo;
};

struct SheetSources {
    std::vector<CopyEntry> copy;      // sheet order
    std::vector<LangRow> languages;   // sheet order; the first row is the fallback language
};

// The column a language row's NAME selects: first letter upper case, the rest lower case,
// every "_" removed (English_United_Kingdom -> Englishunitedkingdom).
std::string ColumnForName(const std::string& name);

// Reads Copy.json and SupportedLangs.tsv from `dir` and checks them; every problem found is
// appended to `errors` (file, line or key, what is wrong). Nothing is returned when any is found.
std::optional<SheetSources> LoadSheetSources(const std::filesystem::path& dir,
                                             std::vector<std::string>& errors);

} // namespace textsheets
