/*
 * Turns a language table's JSON into three maps, keeping what is well formed and logging the rest.
 * Only a document that is not an object fails the whole read. A missing part leaves its map empty
 * without a log line, and a part of the wrong kind is logged by itself, while bad entries are
 * counted and reported together at the end.
 */
#include "localisation/LanguageTable.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

std::optional<LanguageTable> ParseLanguageTable(std::string_view text, const std::string& name) {
    const auto doc = engine::ParseJson(text);
    if (!doc.is_object()) {
        engine::Log::Error("The language table " + name + " is not a JSON object; texts, fonts and images are empty");
        return std::nullopt;
    }
    auto member = [&](const char* key) -> const nlohmann::json* {
        auto it = doc.find(key);
        if (it == doc.end()) return nullptr;
        if (it->is_object()) return &*it;
        engine::Log::Error("The language table " + name + ": \"" + key + "\" is not an object; it is skipped");
        return nullptr;
    };
    int skipped = 0;
    auto str = [&](const nlohmann::json& j, const char* key) {
        auto it = j.find(key);
        // An absent or null field is allowed and reads as empty. Another type counts as skipped,
        // yet the entry stays: {"text": 5, "font": "F"} gives an empty text with font "F" and adds
        // 1.
        if (it == j.end() || it->is_null()) return std::string();
        if (it->is_string()) return it->get<std::string>();
        ++skipped;
        return std::string();
    };
    LanguageTable table;
    if (const auto* t = member("texts"))
        for (const auto& [id, entry] : t->items()) {
            // An entry may also be a bare string, which is then its text, with no font id.
            if (entry.is_object()) table.texts[id] = TextCopyData{str(entry, "text"), str(entry, "font")};
            else if (entry.is_string()) table.texts[id] = TextCopyData{entry.get<std::string>(), std::string()};
            else ++skipped;
        }
    // Faces are the engine's named system fonts: a table's font is kept by name.
    if (const auto* f = member("fonts"))
        for (const auto& [id, file] : f->items()) {
            if (file.is_string()) table.fonts[id] = file.get<std::string>();
            else ++skipped;
        }
    if (const auto* i = member("images"))
        for (const auto& [id, file] : i->items()) {
            if (file.is_string()) table.images[id] = file.get<std::string>();
            else ++skipped;
        }
    if (skipped > 0)
        engine::Log::Error("The language table " + name + " has " + std::to_string(skipped) +
                           " entries of the wrong type; they are skipped");
    return table;
}
