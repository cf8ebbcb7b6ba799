/*
 * Turns the two hand-written sheets into one `SheetSources`, checking them on the way.
 * `LoadSheetSources` runs `LoadCopy`, then `LoadLanguages`, then compares the keys of both. The
 * loaders append to the same result and error list and carry on after a bad entry, so one run
 * reports as many problems as it can. Flawed entries may therefore sit in the result for a while,
 * but a single new error makes the whole result be dropped. `kLanguages` is the reference for both
 * sheets: it fixes the order of the texts and decides which locale codes have texts of their own.
 */
#include "tools/textsheets/SheetSources.h"

#include "engine/core/Files.h"
#include "tools/textsheets/Languages.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace textsheets {
namespace {

// Keys and locale codes both have to pass this: "es_419" does, "2nd" and "" do not. The casts
// matter because the <cctype> functions are undefined for negative char values.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

bool HasOuterSpace(const std::string& s) {
    return !s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) ||
                          std::isspace(static_cast<unsigned char>(s.back())));
}

// The pointer refers into the constant table, so it stays valid. Null means the code has no texts
// of its own.
const Language* FindLanguage(const std::string& code) {
    for (const auto& l : kLanguages)
        if (l.code == code) return &l;
    return nullptr;
}

void LoadCopy(const std::filesystem::path& file, SheetSources& out, std::vector<std::string>& errors) {
    const std::string where = file.filename().string();
    auto text = engine::ReadFile(file);
    if (!text) {
        errors.push_back(where + ": cannot be read");
        return;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check turns into an error.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("keys") || !doc["keys"].is_array()) {
        errors.push_back(where + ": not a JSON object with a \"keys\" array");
        return;
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < doc["keys"].size(); ++i) {
        const auto& item = doc["keys"][i];
        const std::string at = where + " entry " + std::to_string(i);
        // `item` is const, and operator[] on a const object must not be given a missing key, so
        // contains() has to come first.
        if (!item.is_object() || !item.contains("key") || !item["key"].is_string()) {
            errors.push_back(at + ": no \"key\" string");
            continue;
        }
        CopyEntry entry{item["key"].get<std::string>(), {}};
        const std::string ctx = where + " key " + entry.key;
        if (!IsIdentifier(entry.key)) errors.push_back(ctx + ": a key must be letters, digits and \"_\"");
        if (!seen.insert(entry.key).second) errors.push_back(ctx + ": duplicate key");
        // Catches misspelt codes, such as "en" for "en_GB", which would otherwise show up only as
        // a missing text.
        for (const auto& [field, value] : item.items()) {
            if (field != "key" && field != "note" && !FindLanguage(field))
                errors.push_back(ctx + ": unknown language \"" + field + "\"");
        }
        for (const auto& lang : kLanguages) {
            const std::string code(lang.code);
            if (!item.contains(code) || !item[code].is_string()) {
                errors.push_back(ctx + ": no text for " + code);
                // The empty text keeps the positions aligned: texts[i] must belong to
                // kLanguages[i], even after an error.
                entry.texts.emplace_back();
                continue;
            }
            std::string t = item[code].get<std::string>();
            if (t.empty()) errors.push_back(ctx + ": empty text for " + code);
            else if (HasOuterSpace(t)) errors.push_back(ctx + ": text for " + code + " starts or ends with a space");
            entry.texts.push_back(std::move(t));
        }
        out.copy.push_back(std::move(entry));
    }
    if (out.copy.empty()) errors.push_back(where + ": no keys");
}

// N tabs always give N + 1 cells, empty ones included. "fr\tFrench\t" yields "fr", "French" and
// "", so a row with an empty MAPSTO still has its three cells.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

void LoadLanguages(const std::filesystem::path& file, SheetSources& out, std::vector<std::string>& errors) {
    const std::string where = file.filename().string();
    auto text = engine::ReadFile(file);
    if (!text) {
        errors.push_back(where + ": cannot be read");
        return;
    }
    std::istringstream in(*text);
    std::string line;
    int lineNo = 0;
    bool header = false;
    std::set<std::string> seen;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line's real
        // place in the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string at = where + ":" + std::to_string(lineNo);
        auto cells = SplitTabs(line);
        if (cells.size() != 3) {
            errors.push_back(at + ": expected KEY, NAME and MAPSTO separated by tabs");
            continue;
        }
        if (!header) {
            // Set even when the names are wrong, so a bad header is reported once and later rows
            // are still read as data.
            header = true;
            if (cells[0] != "KEY" || cells[1] != "NAME" || cells[2] != "MAPSTO")
                errors.push_back(at + ": the first row must be the header KEY, NAME, MAPSTO");
            continue;
        }
        LangRow row{cells[0], cells[1], cells[2]};
        if (!IsIdentifier(row.key)) errors.push_back(at + ": bad locale code \"" + row.key + "\"");
        if (row.name.empty()) errors.push_back(at + ": " + row.key + " has no NAME");
        if (!seen.insert(row.key).second) errors.push_back(at + ": duplicate locale code " + row.key);
        out.languages.push_back(std::move(row));
    }
    if (out.languages.empty()) {
        errors.push_back(where + ": no rows");
        return;
    }
    // front() needs at least one row, which the return above guarantees.
    if (out.languages.front().key != kLanguages.front().code)
        errors.push_back(where + ": the first row (the fallback language) must be " + std::string(kLanguages.front().code));
    // MAPSTO is looked up in `kLanguages`, not among the rows, so a mapping is one step long and
    // cannot form chains or loops.
    for (const auto& row : out.languages) {
        const Language* own = FindLanguage(row.key);
        if (own) {
            if (!row.mapsTo.empty()) errors.push_back(where + ": " + row.key + " has texts of its own; its MAPSTO must be empty");
            if (ColumnForName(row.name) != own->column)
                errors.push_back(where + ": the NAME of " + row.key + " must select the column " + std::string(own->column));
        } else if (row.mapsTo.empty()) {
            errors.push_back(where + ": " + row.key + " has no texts; MAPSTO must name one of the game's languages");
        } else if (!FindLanguage(row.mapsTo)) {
            errors.push_back(where + ": " + row.key + " maps to " + row.mapsTo + ", which has no texts");
        }
    }
    for (const auto& lang : kLanguages)
        if (!seen.count(std::string(lang.code))) errors.push_back(where + ": no row for " + std::string(lang.code));
}

} // namespace

std::string ColumnForName(const std::string& name) {
    std::string column;
    for (char c : name) {
        // Skipped characters leave `column` empty, so the capital goes to the first character
        // kept: "_french" gives "French".
        if (c == '_') continue;
        const auto u = static_cast<unsigned char>(c);
        column += static_cast<char>(column.empty() ? std::toupper(u) : std::tolower(u));
    }
    return column;
}

std::optional<SheetSources> LoadSheetSources(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    SheetSources sources;
    // `errors` may already hold entries from the caller; only those added from here on make the
    // load fail.
    const std::size_t before = errors.size();
    LoadCopy(dir / "Copy.json", sources, errors);
    LoadLanguages(dir / "SupportedLangs.tsv", sources, errors);
    // Text keys and locale codes end up as constants in the same key table, so a text key named
    // "fr" would clash with the locale code "fr".
    std::set<std::string> codes;
    for (const auto& row : sources.languages) codes.insert(row.key);
    for (const auto& entry : sources.copy)
        if (codes.count(entry.key)) errors.push_back("Copy.json key " + entry.key + ": is also a locale code");
    if (errors.size() != before) return std::nullopt;
    return sources;
}

} // namespace textsheets
