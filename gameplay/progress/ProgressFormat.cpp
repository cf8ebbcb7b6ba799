/*
 * Turns the progress collection into compact JSON text and back. Writing has two routes that must
 * give the same bytes: one appends straight to a string, the other builds a JSON document and
 * dumps it. Both take a record's members from one field table, and the reader walks the same
 * table, so a member added there reaches all three. Reading parses the text, retries with a
 * repaired prefix if that fails, then fills a new collection member by member. Bad pieces are
 * skipped and noted in one shared problem list, so a single bad entry does not cost the rest.
 */
#include "gameplay/progress/ProgressFormat.h"
#include "engine/core/Json.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <optional>
#include <limits>
#include <string>
#include <variant>

using Json = nlohmann::ordered_json;

namespace {

// The record's members after "ID", in file order.
using RecordField = std::variant<bool LevelData::*, std::int32_t LevelData::*>;
// The order here is the order in the file, and the pointer's type decides the JSON type: a bool
// member is written and accepted as true or false, an int32 member as a whole number. "ID" is
// handled apart because it is a string and has a fallback when read.
const std::pair<const char*, RecordField> RECORD_FIELDS[] = {
    {"Complete", &LevelData::Complete},
    {"SwyftBonus", &LevelData::SwyftBonus},
    {"WrynBonus", &LevelData::WrynBonus},
    {"GrapploBonus", &LevelData::GrapploBonus},
    {"StarRating", &LevelData::StarRating},
    {"LevelScore", &LevelData::LevelScore},
    {"SwyftBonusLast", &LevelData::SwyftBonusLast},
    {"WrynBonusLast", &LevelData::WrynBonusLast},
    {"GrapploBonusLast", &LevelData::GrapploBonusLast},
    {"StarRatingLast", &LevelData::StarRatingLast},
    {"LevelScoreLast", &LevelData::LevelScoreLast},
};

// --- writing ---

Json WriteRecord(const LevelData& record) {
    // Starts as an object rather than a default value, which would be null.
    Json out = Json::object();
    out["ID"] = record.ID;
    for (const auto& field : RECORD_FIELDS) {
        // The visitor is instantiated once per pointer type, so the assignment stores a JSON bool
        // or a JSON integer without a cast.
        std::visit([&](auto member) { out[field.first] = record.*member; }, field.second);
    }
    return out;
}

// Keys that name no enumeration member cannot be read back, so they are not written.
template <class Key, class Value, class NameOf>
Json WriteEnumMap(const OrderedMap<Key, Value>& map, NameOf nameOf) {
    // An explicit object makes an empty map dump as {} and not as null, which the reader would
    // report as "not an object".
    Json out = Json::object();
    for (const auto& [key, value] : map) {
        std::string_view name = nameOf(key);
        if (!name.empty()) out[std::string(name)] = value;
    }
    return out;
}

// The position in the list is the chapter, so an empty map still gets its own {}; leaving it out
// would shift the later chapters.
Json WriteFlagList(const std::vector<CharacterFlags>& list) {
    Json out = Json::array();
    for (const CharacterFlags& flags : list) out.push_back(WriteEnumMap(flags, GameCharacterName));
    return out;
}

// The compact text, written directly. Member keys are unique in every object it writes,
// so each goes out in order, as the ordered document would keep them.
struct TextWriter {
    // Commas hang on one flag, `first`: true means the next item needs none. Open('{'),
    // Member("a"), Value(1), Member("b"), Value(true) gives {"a":1,"b":true}: Open sets the flag,
    // so "a" gets no comma; Member sets it again after the colon, so 1 gets none; Value clears it,
    // so "b" gets one.
    std::string text;
    bool first = true;

    void Open(char c) {
        text += c;
        first = true;
    }
    // The closed container is itself an item of its parent, so whatever follows it there needs a
    // comma, as in [{},{}].
    void Close(char c) {
        text += c;
        first = false;
    }
    void Separator() {
        if (!first) text += ',';
        first = false;
    }
    // Must be followed by exactly one value; a second Member call straight after it would leave a
    // key without a value.
    void Member(std::string_view key) {
        Separator();
        String(key);
        text += ':';
        first = true;
    }
    // Plain printable ASCII goes out as it is; anything else (escapes, other UTF-8, bytes
    // that are not UTF-8 and are replaced) through the JSON library, for the same bytes.
    void String(std::string_view s) {
        // Writes no comma itself. That is right for a key or for a value straight after Member; a
        // string that may follow another item has to go through Value.
        bool plain = true;
        for (unsigned char c : s) {
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') {
                plain = false;
                break;
            }
        }
        if (plain) {
            text += '"';
            text.append(s);
            text += '"';
        } else {
            // Takes the same dump settings as WriteDocument, so escapes and replaced bytes come
            // out alike on both routes.
            text += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
        first = false;
    }
    // A string literal passed to Value would pick this overload, since pointer to bool is a
    // built-in conversion and beats the one to std::string. Pass a std::string or call String.
    void Value(bool b) {
        Separator();
        text += b ? "true" : "false";
    }
    void Value(std::int32_t n) {
        Separator();
        // The longest int32, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room and the error code can be ignored. to_chars adds no terminator; the text ends at
        // `end`.
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
        (void)ec;
        text.append(buf, end);
    }
    void Value(const std::string& s) {
        Separator();
        String(s);
    }
    template <class K, class V, class NameOf>
    void EnumMap(const OrderedMap<K, V>& map, NameOf nameOf) {
        Separator();
        Open('{');
        for (const auto& [key, value] : map) {
            std::string_view name = nameOf(key);
            // The name is checked before Member is called, so a skipped entry leaves neither a key
            // nor a stray comma. WriteEnumMap skips the same entries.
            if (name.empty()) continue;
            Member(name);
            Value(value);
        }
        Close('}');
    }
    void FlagList(const std::vector<CharacterFlags>& list) {
        Separator();
        Open('[');
        for (const CharacterFlags& flags : list) EnumMap(flags, GameCharacterName);
        Close(']');
    }
};

// --- reading ---

class Reader {
public:
    // Keeps a reference, so the list has to outlive the reader. Read passes the list of its own
    // result.
    explicit Reader(std::vector<std::string>& problems) : _problems(problems) {}

    void Problem(std::string text) { _problems.push_back(std::move(text)); }

    // A member that is present but null or of the wrong type is a problem and leaves `out` alone.
    void Bool(const Json& object, const char* key, bool& out, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else Problem(where + "\"" + key + "\" is not a bool");
    }

    // Same contract as Bool: an absent member is silent, a bad one is reported, and in both cases
    // `out` keeps its value.
    void Int32(const Json& object, const char* key, std::int32_t& out, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end()) return;
        if (std::optional<std::int32_t> value = AsInt32(*it)) out = *value;
        else Problem(where + "\"" + key + "\" is not a 32-bit integer");
    }

    static std::optional<std::int32_t> AsInt32(const Json& value) {
        constexpr auto low = std::numeric_limits<std::int32_t>::min();
        constexpr auto high = std::numeric_limits<std::int32_t>::max();
        // The library stores a parsed non-negative integer as unsigned, and is_number_integer is
        // true for that kind too, so unsigned must be tested first. Otherwise 18446744073709551615
        // would be read through int64 as -1 and pass the range check. Here 2147483647 passes,
        // 2147483648 does not, and 3.0 is a float and matches neither branch.
        if (value.is_number_unsigned()) {
            auto n = value.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(high)) return static_cast<std::int32_t>(n);
        } else if (value.is_number_integer()) {
            auto n = value.get<std::int64_t>();
            if (n >= low && n <= high) return static_cast<std::int32_t>(n);
        }
        return std::nullopt;
    }

    // An object member, or null when absent; a present non-object is a problem.
    const Json* Object(const Json& parent, const char* key, const std::string& where) {
        // The pointer returned points into `parent` and is valid only while that document lives
        // unchanged.
        auto it = parent.find(key);
        if (it == parent.end()) return nullptr;
        if (it->is_object()) return &*it;
        Problem(where + "\"" + key + "\" is not an object");
        return nullptr;
    }

    // Null means the record is to be left out; Records then adds nothing for that key. Faults in
    // single members do not get that far: the record is kept with the member's default.
    std::shared_ptr<LevelData> Record(const std::string& key, const Json& value) {
        // Ends in ": " because Bool and Int32 put it directly before the member's name. EnumMap
        // adds the colon itself, so its callers pass a bare name.
        std::string where = "record \"" + key + "\": ";
        if (key.empty()) {
            Problem("a record has an empty key");
            return nullptr;
        }
        if (!value.is_object()) {
            Problem(where + "is not an object");
            return nullptr;
        }
        auto record = std::make_shared<LevelData>();
        auto id = value.find("ID");
        // The tests depend on their order: get_ref throws when the value is not a string, so
        // is_string has to come before it.
        if (id != value.end() && id->is_string() && !id->get_ref<const std::string&>().empty()) {
            record->ID = id->get<std::string>();
        } else {
            // The key is what the record is found by; it stands in for a missing ID.
            if (id == value.end()) Problem(where + "has no \"ID\"");
            else Problem(where + "\"ID\" is empty or not a string");
            record->ID = key;
        }
        for (const auto& [name, field] : RECORD_FIELDS) {
            if (auto* flag = std::get_if<bool LevelData::*>(&field)) Bool(value, name, (*record).**flag, where);
            else Int32(value, name, (*record).*std::get<std::int32_t LevelData::*>(field), where);
        }
        return record;
    }

    // A record is filed under its key in the file, even when its "ID" says something else.
    void Records(const Json& root, LevelDataCollection& out) {
        const Json* records = Object(root, "LevelData", "");
        if (!records) return;
        for (const auto& [key, value] : records->items()) {
            if (std::shared_ptr<LevelData> record = Record(key, value)) out.LevelData.set(key, std::move(record));
        }
    }

    // Reads an enumeration-keyed map; entries with an unknown key or a value of the wrong
    // type are left out.
    template <class Key, class Value, class Parse, class Check>
    void EnumMap(const Json& object, OrderedMap<Key, Value>& out, const std::string& where, Parse parse,
                 Check check) {
        for (const auto& [name, value] : object.items()) {
            std::optional<Key> key = parse(name);
            if (!key) {
                Problem(where + ": unknown key \"" + name + "\"");
                continue;
            }
            std::optional<Value> read = check(value);
            if (!read) {
                Problem(where + ": the value of \"" + name + "\" has the wrong type");
                continue;
            }
            // If two names parse to the same key, the later value wins and the entry keeps the
            // place of the first.
            out.set(*key, std::move(*read));
        }
    }

    static std::optional<bool> AsBool(const Json& value) {
        // No conversion takes place: 1 or "true" is not accepted as a bool.
        if (value.is_boolean()) return value.get<bool>();
        return std::nullopt;
    }
    static std::optional<std::string> AsString(const Json& value) {
        if (value.is_string()) return value.get<std::string>();
        return std::nullopt;
    }

    void CharacterFlagMap(const Json& root, const char* key, CharacterFlags& out) {
        if (const Json* object = Object(root, key, "")) EnumMap(*object, out, key, ParseGameCharacter, AsBool);
    }

    // A per-chapter list; padded to one map per chapter.
    void FlagList(const Json& root, const char* key, std::vector<CharacterFlags>& out) {
        auto it = root.find(key);
        if (it == root.end()) return;
        if (!it->is_array()) {
            Problem(std::string("\"") + key + "\" is not an array");
            return;
        }
        // One empty map per element is made up front, so an element that is not an object leaves
        // an empty map at its own index and the chapters after it stay in place.
        out.assign(it->size(), CharacterFlags{});
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& element = (*it)[i];
            std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            if (element.is_object()) EnumMap(element, out[i], where, ParseGameCharacter, AsBool);
            else Problem(where + " is not an object");
        }
        // Only a present array is padded; an absent or wrongly typed member returned above with
        // `out` untouched. Extra elements beyond the chapter count are kept.
        if (out.size() < LevelDataCollection::CHAPTER_COUNT) {
            Problem(std::string("\"") + key + "\" has fewer than four chapters");
            out.resize(LevelDataCollection::CHAPTER_COUNT);
        }
    }

private:
    std::vector<std::string>& _problems;
};

// The objects and arrays still open at the end of `text`, innermost last, and the position of
// the last comma outside strings (npos when none); nothing when a bracket closes what is not open.
std::optional<std::string> OpenBrackets(std::string_view text, size_t* lastComma) {
    // Used as a stack, one character per open bracket. A closing bracket pops the innermost
    // without comparing kinds; ClosedPrefix's result is parsed again, and a mismatch fails there.
    std::string open;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets and commas inside strings must not count, and a backslash hides the next
        // character, so that \" does not end the string.
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            open.push_back(c);
        } else if (c == '}' || c == ']') {
            if (open.empty()) return std::nullopt;
            open.pop_back();
        } else if (c == ',' && lastComma) {
            *lastComma = i;
        }
    }
    return open;
}

// A document cut off before its end (a short write, a full disk): its text up to the last
// member or element that ends before the cut, with the objects and arrays still open there
// closed. Nothing when the text is not cut off that way or no member ends before the cut.
std::optional<std::string> ClosedPrefix(std::string_view text) {
    // Has to start as npos, since OpenBrackets leaves it alone when it meets no comma.
    size_t cut = std::string_view::npos;
    std::optional<std::string> open = OpenBrackets(text, &cut);
    // An empty stack means that every bracket was closed, so the text is broken in some other way
    // and cutting it would not help.
    if (!open || open->empty() || cut == std::string_view::npos) return std::nullopt;
    // Only a comma proves that the entry before it is whole: in {"a":1,"b":2 the 2 may be the
    // start of 25. The cut falls at the comma, index 6, and the result is {"a":1}.
    std::string closed(text.substr(0, cut));
    // Scanned again because brackets may have opened after the cut: {"a":1,"b":{"c" has two open
    // at its end but one at the comma.
    open = OpenBrackets(closed, nullptr);
    if (!open) return std::nullopt;
    // Closed innermost first: a prefix {"l":[1 has the stack {[ and gets ]} appended.
    for (auto it = open->rbegin(); it != open->rend(); ++it) closed.push_back(*it == '{' ? '}' : ']');
    return closed;
}

} // namespace

std::string ProgressFormat::Write(const LevelDataCollection& collection) {
    // Written straight into one string; the text is byte for byte what dumping the
    // document form (WriteDocument) gives, without building it.
    TextWriter out;
    // Only a starting capacity to save reallocations; longer text still grows the string.
    out.text.reserve(256 + collection.LevelData.size() * 260);
    out.Open('{');
    out.Member("LevelDataVersion");
    out.String(collection.LevelDataVersion);
    out.Member("LevelData");
    out.Open('{');
    for (const auto& [key, record] : collection.LevelData) {
        // Null records are skipped here and in WriteDocument alike, so the two texts stay equal.
        if (!record) continue;
        out.Member(key);
        out.Open('{');
        out.Member("ID");
        out.String(record->ID);
        for (const auto& field : RECORD_FIELDS) {
            out.Member(field.first);
            // The init capture gives the lambda a plain reference to the structured binding, which
            // some compilers refuse to capture directly.
            std::visit([&out, &record = record](auto member) { out.Value((*record).*member); }, field.second);
        }
        out.Close('}');
    }
    out.Close('}');
    out.Member("ChapterTwoBonusUnlocked");
    out.EnumMap(collection.ChapterTwoBonusUnlocked, GameCharacterName);
    out.Member("ChapterTwoBonusAdvertised");
    out.EnumMap(collection.ChapterTwoBonusAdvertised, GameCharacterName);
    out.Member("ChapterBonusUnlocked");
    out.FlagList(collection.ChapterBonusUnlocked);
    out.Member("ChapterBonusAdvertised");
    out.FlagList(collection.ChapterBonusAdvertised);
    out.Member("GameCompleteDisplayed");
    out.EnumMap(collection.GameCompleteDisplayed, GameCharacterName);
    out.Member("LastLevelPlayed");
    out.EnumMap(collection.LastLevelPlayed, GameCharacterName);
    out.Member("CollectedPowerUp");
    out.EnumMap(collection.CollectedPowerUp, CollectablesName);
    out.Close('}');
    // A member of a local is not moved implicitly on return; without the move the whole text would
    // be copied.
    return std::move(out.text);
}

// Members must be assigned in the order Write emits them, because the ordered document keeps
// insertion order.
std::string ProgressFormat::WriteDocument(const LevelDataCollection& collection) {
    Json root = Json::object();
    root["LevelDataVersion"] = collection.LevelDataVersion;
    Json records = Json::object();
    for (const auto& [key, record] : collection.LevelData) {
        if (record) records[key] = WriteRecord(*record);
    }
    root["LevelData"] = std::move(records);
    root["ChapterTwoBonusUnlocked"] = WriteEnumMap(collection.ChapterTwoBonusUnlocked, GameCharacterName);
    root["ChapterTwoBonusAdvertised"] = WriteEnumMap(collection.ChapterTwoBonusAdvertised, GameCharacterName);
    root["ChapterBonusUnlocked"] = WriteFlagList(collection.ChapterBonusUnlocked);
    root["ChapterBonusAdvertised"] = WriteFlagList(collection.ChapterBonusAdvertised);
    root["GameCompleteDisplayed"] = WriteEnumMap(collection.GameCompleteDisplayed, GameCharacterName);
    root["LastLevelPlayed"] = WriteEnumMap(collection.LastLevelPlayed, GameCharacterName);
    root["CollectedPowerUp"] = WriteEnumMap(collection.CollectedPowerUp, CollectablesName);
    // Invalid UTF-8 in a string is replaced rather than thrown on: a save must not fail.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ProgressFormat::ReadResult ProgressFormat::Read(std::string_view text) {
    ReadResult result;
    result.version = std::string(LevelDataCollection::LEVEL_DATA_VERSION);
    Json root = engine::ParseOrderedJson(text);
    if (root.is_discarded()) {
        result.hasCollection = true;
        std::optional<std::string> closed = ClosedPrefix(text);
        if (closed) root = engine::ParseOrderedJson(*closed);
        // The repaired text must also be an object: [1,2 closes to [1], which parses but is still
        // reported as invalid.
        if (!closed || root.is_discarded() || !root.is_object()) {
            result.problems.push_back("the text is not valid JSON");
            return result;
        }
        result.problems.push_back("the text ends early; what it held up to its last whole entry was read");
    }
    // A literal null parses well, so it gets past the test above and returns with hasCollection
    // still false and no problem noted.
    if (root.is_null()) return result;
    result.hasCollection = true;
    if (!root.is_object()) {
        result.problems.push_back("the document is not an object");
        return result;
    }
    Reader reader(result.problems);
    LevelDataCollection& out = result.collection;
    if (auto version = root.find("LevelDataVersion"); version != root.end()) {
        if (version->is_string()) {
            result.version = version->get<std::string>();
        } else {
            // Null and a wrong type both clear the version, but only the wrong type is a problem.
            // The collection then keeps the version it was created with.
            result.version.reset();
            if (!version->is_null()) reader.Problem("\"LevelDataVersion\" is not a string");
        }
        if (result.version) out.LevelDataVersion = *result.version;
    }
    reader.Records(root, out);
    reader.CharacterFlagMap(root, "ChapterTwoBonusUnlocked", out.ChapterTwoBonusUnlocked);
    reader.CharacterFlagMap(root, "ChapterTwoBonusAdvertised", out.ChapterTwoBonusAdvertised);
    reader.FlagList(root, "ChapterBonusUnlocked", out.ChapterBonusUnlocked);
    reader.FlagList(root, "ChapterBonusAdvertised", out.ChapterBonusAdvertised);
    reader.CharacterFlagMap(root, "GameCompleteDisplayed", out.GameCompleteDisplayed);
    if (const Json* last = reader.Object(root, "LastLevelPlayed", "")) {
        reader.EnumMap(*last, out.LastLevelPlayed, "LastLevelPlayed", ParseGameCharacter, Reader::AsString);
    }
    if (const Json* pickups = reader.Object(root, "CollectedPowerUp", "")) {
        reader.EnumMap(*pickups, out.CollectedPowerUp, "CollectedPowerUp", ParseCollectables, Reader::AsBool);
    }
    return result;
}
