/*
 * Turns stored JSON text into configuration and settings records and back. On reading, the text
 * must parse to one object; a FieldReader over it then copies each known key into a
 * default-constructed record, and nested lists get a reader per item that shares the same log
 * context and repair counter. On writing, the records are copied into insertion-ordered JSON and
 * dumped as one line. The key names are spelled out separately on the reading and the writing
 * side, so a renamed or added field must change in both or its value is lost on the next start.
 */
#include "monetisation/MonetisationJson.h"
#include "engine/core/Json.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

namespace Orvex::MonetisationManager {
namespace {
using nlohmann::json;
using nlohmann::ordered_json;

// Reads the fields of one JSON object into a record, logging values of the wrong type.
class FieldReader {
public:
    // Only references are kept: the object and the text behind the context must outlive the
    // reader. The counter may be null, and then problems are only logged.
    FieldReader(const json& object, std::string_view context, int* repairs)
        : object_(object), context_(context), repairs_(repairs) {}

    // The overload is picked by the type of the field. Only whole numbers that fit an int are
    // taken: 3.0, true, null and 3000000000 each leave the field alone and count as one repair.
    void Read(const char* key, int& field) const {
        const json* value = Find(key);
        if (!value) return;
        if (value->is_number_integer()) {
            // Large unsigned values are capped before the cast. Without the cap
            // 18446744073709551615 would turn into -1 and pass the range test below; capped, it
            // stays above INT_MAX and is refused.
            const auto wide = value->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                                value->get<unsigned long long>(), LLONG_MAX))
                                                          : value->get<long long>();
            if (wide >= INT_MIN && wide <= INT_MAX) {
                field = static_cast<int>(wide);
                return;
            }
        }
        WrongType(key, "an int");
    }

    // Only true and false are accepted; 0 and 1 count as the wrong type.
    void Read(const char* key, bool& field) const {
        const json* value = Find(key);
        if (!value) return;
        if (value->is_boolean()) field = value->get<bool>();
        else WrongType(key, "a bool");
    }

    void Read(const char* key, std::string& field) const {
        const json* value = Find(key);
        if (!value) return;
        // Null is an explicit empty value here, unlike a missing key, so it overwrites even a
        // non-empty default and is not counted as a repair.
        if (value->is_null()) field.clear();
        else if (value->is_string()) field = value->get<std::string>();
        else WrongType(key, "a string");
    }

    // The number starts as the field's current value. When the key is missing or has the wrong
    // type, the int overload leaves that number untouched and the same value is written back.
    void Read(const char* key, MonetisationType& field) const {
        int number = static_cast<int>(field);
        Read(key, number);
        field = static_cast<MonetisationType>(number);
    }

    // Appends one record for each object in the array. A null list is treated like a missing one,
    // without a repair. An item that is not an object is skipped and counted while the rest are
    // still read: [{}, 5, {}] gives two records and one repair.
    template <class T, class ReadItem>
    void ReadList(const char* key, std::vector<T>& list, ReadItem readItem) const {
        const json* value = Find(key);
        if (!value || value->is_null()) return;
        if (!value->is_array()) {
            WrongType(key, "a list");
            return;
        }
        for (const json& item : *value) {
            if (!item.is_object()) {
                WrongType(key, "a list of records");
                continue;
            }
            // A new record for each item, so a key missing from one item gets the default and not
            // the value of the item before it.
            T record;
            // The nested reader counts into the same total, so a bad field deep inside a list
            // still tells the caller that the file needed mending. A record with a bad field is
            // kept, with the default in that field.
            readItem(FieldReader(item, context_, repairs_), record);
            list.push_back(std::move(record));
        }
    }

private:
    // Returns a pointer into the object, or nullptr when the key is absent. A key holding JSON
    // null gives a non-null pointer, which lets the callers tell null from missing.
    const json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }

    // Counts one repair per bad value, not per file, and leaves the field itself to the caller,
    // which simply does not assign it.
    void WrongType(const char* key, const char* expected) const {
        if (repairs_) ++*repairs_;
        engine::Log::Warning("[MM] " + std::string(context_) + ": \"" + key + "\" is not " + expected +
                             "; its default is kept");
    }

    const json& object_;
    std::string_view context_;
    int* repairs_;
};

// Has the signature ReadList expects of its item reader, so it is passed there directly.
void ReadTrigger(const FieldReader& r, MonetisationTrigger& t) {
    r.Read("TriggerID", t.TriggerID);
    r.Read("SubTriggerID", t.SubTriggerID);
    r.Read("EventID", t.EventID);
    r.Read("SubEventID", t.SubEventID);
    r.Read("AdPlacementID", t.AdPlacementID);
    r.Read("FallbackAdPlacementID", t.FallbackAdPlacementID);
    r.Read("AdPlacementMobileID", t.AdPlacementMobileID);
    r.Read("AdPlacementTabletID", t.AdPlacementTabletID);
    r.Read("ShowAdCloseButton", t.ShowAdCloseButton);
    r.Read("ShowWarningOnClose", t.ShowWarningOnClose);
    r.Read("TriggerGuid", t.TriggerGuid);
    r.Read("IsRewardedAdSkippable", t.IsRewardedAdSkippable);
    r.Read("RequireParentsGate", t.RequireParentsGate);
    r.Read("FallbackIDRequiresParentsGate", t.FallbackIDRequiresParentsGate);
    r.Read("Priority", t.Priority);
    r.Read("DontShowAnyTriggersAfterThis", t.DontShowAnyTriggersAfterThis);
    r.Read("Frequency", t.Frequency);
    r.Read("TimeCap", t.TimeCap);
    r.Read("TimeMaxFrequency", t.TimeMaxFrequency);
    r.Read("MinSecondsSinceLastView", t.MinSecondsSinceLastView);
}

// Each language entry holds a list of its own, so this runs inside one ReadList and starts
// another.
void ReadText(const FieldReader& r, MM_LocalisedText& t) {
    r.Read("Language", t.Language);
    r.ReadList("Text", t.Text, [](const FieldReader& item, MM_LocalisedTextObject& o) {
        item.Read("Key", o.Key);
        item.Read("Value", o.Value);
    });
}

std::optional<json> ParseObject(std::string_view text) {
    json root = engine::ParseJson(text);
    // A discarded value is the library's mark for text that failed to parse. Valid JSON with an
    // array or a plain value at the top is refused as well, because the readers look fields up by
    // key.
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    return root;
}

// With the default handler, a string holding invalid UTF-8 would make dump throw; here the bad
// bytes become the replacement character and the file can still be written.
std::string Dump(const ordered_json& root) {
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

// Problems with single fields never cause nullopt; they only raise the counter. The counter is
// added to and not reset, so the caller has to start it at zero.
std::optional<MonetisationConfig> ParseMonetisationConfig(std::string_view text, std::string_view context,
                                                          int* repairs) {
    const auto root = ParseObject(text);
    if (!root) return std::nullopt;
    // The reader points into root, which therefore has to stay alive until the last Read.
    const FieldReader r(*root, context, repairs);
    MonetisationConfig c;
    r.Read("CampaignID", c.CampaignID);
    r.Read("TestGroupActive", c.TestGroupActive);
    r.Read("SecondsBeforeCheckingForUpdate", c.SecondsBeforeCheckingForUpdate);
    r.Read("BlockRewardsIfOffline", c.BlockRewardsIfOffline);
    r.Read("BlockInterstitialIfOffline", c.BlockInterstitialIfOffline);
    r.ReadList("Triggers", c.Triggers, ReadTrigger);
    r.ReadList("Texts", c.Texts, ReadText);
    return c;
}

std::optional<MonetisationSettings> ParseMonetisationSettings(std::string_view text, std::string_view context,
                                                              int* repairs) {
    const auto root = ParseObject(text);
    if (!root) return std::nullopt;
    const FieldReader r(*root, context, repairs);
    MonetisationSettings s;
    r.Read("DateTimeOfLastChecked", s.DateTimeOfLastChecked);
    r.Read("DateTimeOfLastGroupAssignment", s.DateTimeOfLastGroupAssignment);
    r.Read("VersionOfLastChecked", s.VersionOfLastChecked);
    r.Read("TestGroup", s.TestGroup);
    // eventType goes through the enum overload, so the file holds it as a number.
    r.ReadList("EventOverrides", s.EventOverrides, [](const FieldReader& item, MonetisationOverride& o) {
        item.Read("eventType", o.eventType);
        item.Read("param", o.param);
    });
    r.ReadList("Frequencies", s.Frequencies, [](const FieldReader& item, TriggerFrequency& f) {
        item.Read("TriggerGUID", f.TriggerGUID);
        item.Read("TimesViewed", f.TimesViewed);
    });
    r.ReadList("TimeFrequencies", s.TimeFrequencies, [](const FieldReader& item, TriggerTimeFrequency& f) {
        item.Read("TriggerGUID", f.TriggerGUID);
        item.Read("DateTimeSinceLastReset", f.DateTimeSinceLastReset);
        item.Read("TimesViewed", f.TimesViewed);
    });
    r.ReadList("TimeOutFrequencies", s.TimeOutFrequencies, [](const FieldReader& item, TriggerTimeOutFrequency& f) {
        item.Read("TriggerGUID", f.TriggerGUID);
        item.Read("TimesViewed", f.TimesViewed);
        item.Read("DateTimeWhenLastViewed", f.DateTimeWhenLastViewed);
    });
    return s;
}

std::string ToJson(const MonetisationConfig& c) {
    // Created as an array from the start: a default value would be null, and an empty list would
    // then be written as null and not as [].
    ordered_json triggers = ordered_json::array();
    for (const MonetisationTrigger& t : c.Triggers) {
        triggers.push_back({{"TriggerID", t.TriggerID},
                            {"SubTriggerID", t.SubTriggerID},
                            {"EventID", t.EventID},
                            {"SubEventID", t.SubEventID},
                            {"AdPlacementID", t.AdPlacementID},
                            {"FallbackAdPlacementID", t.FallbackAdPlacementID},
                            {"AdPlacementMobileID", t.AdPlacementMobileID},
                            {"AdPlacementTabletID", t.AdPlacementTabletID},
                            {"ShowAdCloseButton", t.ShowAdCloseButton},
                            {"ShowWarningOnClose", t.ShowWarningOnClose},
                            {"TriggerGuid", t.TriggerGuid},
                            {"IsRewardedAdSkippable", t.IsRewardedAdSkippable},
                            {"RequireParentsGate", t.RequireParentsGate},
                            {"FallbackIDRequiresParentsGate", t.FallbackIDRequiresParentsGate},
                            {"Priority", t.Priority},
                            {"DontShowAnyTriggersAfterThis", t.DontShowAnyTriggersAfterThis},
                            {"Frequency", t.Frequency},
                            {"TimeCap", t.TimeCap},
                            {"TimeMaxFrequency", t.TimeMaxFrequency},
                            {"MinSecondsSinceLastView", t.MinSecondsSinceLastView}});
    }
    ordered_json texts = ordered_json::array();
    for (const MM_LocalisedText& t : c.Texts) {
        ordered_json entries = ordered_json::array();
        // Each inner pair starts with a string, which makes the library build an object from the
        // braces and not an array of arrays.
        for (const MM_LocalisedTextObject& o : t.Text) entries.push_back({{"Key", o.Key}, {"Value", o.Value}});
        texts.push_back({{"Language", t.Language}, {"Text", std::move(entries)}});
    }
    // Starts as null and becomes an object at the first key. The order of these assignments is the
    // order in the file.
    ordered_json root;
    root["CampaignID"] = c.CampaignID;
    root["TestGroupActive"] = c.TestGroupActive;
    root["SecondsBeforeCheckingForUpdate"] = c.SecondsBeforeCheckingForUpdate;
    root["BlockRewardsIfOffline"] = c.BlockRewardsIfOffline;
    root["BlockInterstitialIfOffline"] = c.BlockInterstitialIfOffline;
    root["Triggers"] = std::move(triggers);
    root["Texts"] = std::move(texts);
    return Dump(root);
}

std::string ToJson(const MonetisationSettings& s) {
    ordered_json overrides = ordered_json::array();
    // The enum is written as its int value, the form the reader expects.
    for (const MonetisationOverride& o : s.EventOverrides)
        overrides.push_back({{"eventType", static_cast<int>(o.eventType)}, {"param", o.param}});
    ordered_json frequencies = ordered_json::array();
    for (const TriggerFrequency& f : s.Frequencies)
        frequencies.push_back({{"TriggerGUID", f.TriggerGUID}, {"TimesViewed", f.TimesViewed}});
    ordered_json timeFrequencies = ordered_json::array();
    for (const TriggerTimeFrequency& f : s.TimeFrequencies)
        timeFrequencies.push_back({{"TriggerGUID", f.TriggerGUID},
                                   {"DateTimeSinceLastReset", f.DateTimeSinceLastReset},
                                   {"TimesViewed", f.TimesViewed}});
    ordered_json timeOuts = ordered_json::array();
    for (const TriggerTimeOutFrequency& f : s.TimeOutFrequencies)
        timeOuts.push_back({{"TriggerGUID", f.TriggerGUID},
                            {"TimesViewed", f.TimesViewed},
                            {"DateTimeWhenLastViewed", f.DateTimeWhenLastViewed}});
    ordered_json root;
    root["DateTimeOfLastChecked"] = s.DateTimeOfLastChecked;
    root["DateTimeOfLastGroupAssignment"] = s.DateTimeOfLastGroupAssignment;
    root["VersionOfLastChecked"] = s.VersionOfLastChecked;
    root["TestGroup"] = s.TestGroup;
    root["EventOverrides"] = std::move(overrides);
    root["Frequencies"] = std::move(frequencies);
    root["TimeFrequencies"] = std::move(timeFrequencies);
    root["TimeOutFrequencies"] = std::move(timeOuts);
    return Dump(root);
}

} // namespace Orvex::MonetisationManager
