#pragma once
#include "gameplay/progress/LevelDataCollection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The progress file's text form: one compact JSON object, members named and ordered as
// the collection's fields, enumeration keys by member name, UTF-8 without a byte-order mark.
class ProgressFormat final {
public:
    struct ReadResult {
        // False when the text is the JSON literal null (treated like a missing file).
        bool hasCollection = false;
        // What could be read; members the text lacks keep the values of a new collection.
        LevelDataCollection collection;
        // "LevelDataVersion" as read: nullopt when null or not a string; "3.0.0" when absent.
        std::optional<std::string> version;
        // Everything that had to be left out or filled in; empty for a sound text.
        std::vector<std::string> problems;
    };

    ProgressFormat() = delete;

    static std::string Write(const LevelDataCollection& collection);
    // The same text through the JSON library's document (the reference Write matches).
    static std::string WriteDocument(const LevelDataCollection& collection);
    // Never throws; any input yields a usable collection.
    static ReadResult Read(std::string_view text);
};
