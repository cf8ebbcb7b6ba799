// The trigger runs and view caps of MonetisationManager.
#include "monetisation/MonetisationManager.h"

#include "engine/core/Log.h"
#include "monetisation/MonetisationTrackingEvents.h"

#include <algorithm>
#include <climits>

namespace Orvex::MonetisationManager {
using engine::Log;
namespace {

// Stops at INT_MAX, because adding one more would overflow a signed int, which is undefined
// behaviour.
int Incremented(int value) { return value == INT_MAX ? INT_MAX : value + 1; }

// Returns an index rather than a reference, because push_back may move the records. If two records
// share a GUID, the first one wins. `added` is only ever set to true, so the caller must start it
// at false.
template <class Records>
size_t FindOrAdd(Records& records, const std::string& guid, typename Records::value_type fresh, bool& added) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].TriggerGUID == guid) return i;
    records.push_back(std::move(fresh));
    added = true;
    return records.size() - 1;
}

// An EventID that names no known type becomes None, so RunTrigger completes such a trigger without
// showing an advert.
MonetisationType TypeOf(const MonetisationTrigger& trigger) {
    return ParseMonetisationType(trigger.EventID).value_or(MonetisationType::None);
}

} // namespace

// Collects copies in three steps: exact matches of both IDs, then range matches if there were no
// exact ones, then the triggers with an empty SubTriggerID. The result is empty while the
// configuration or the settings are missing. The cap methods depend on that, since they use
// _settings without a check.
std::vector<MonetisationTrigger> MonetisationManager::Candidates(const std::string& triggerID,
                                                                 const std::string& subTriggerID) const {
    std::vector<MonetisationTrigger> found;
    if (!_config || !_settings) return found;
    const auto& triggers = _config->Triggers;
    for (const MonetisationTrigger& t : triggers)
        if (t.TriggerID == triggerID && t.SubTriggerID == subTriggerID) found.push_back(t);

    // The sub ID is read as a number only when nothing matched it exactly, so an exact trigger for
    // level 7 keeps the range triggers out.
    const std::optional<int> level = found.empty() ? ParseDecimalInt(subTriggerID) : std::nullopt;
    if (level) {
        for (const MonetisationTrigger& t : triggers) {
            if (t.TriggerID != triggerID || t.SubTriggerID.find("Range=") == std::string::npos) continue;
            std::string range = t.SubTriggerID;
            // For "Range=5-10" this leaves "5-10", which gives low 5 and high 10; levels 5 and 10
            // both match. A second dash ends the high bound, so "5-10-x" still reads as 5 to 10. A
            // range starting with a dash has an empty low bound and is skipped.
            for (size_t at; (at = range.find("Range=")) != std::string::npos;) range.erase(at, 6);
            const size_t dash = range.find('-');
            if (dash == std::string::npos) continue;
            const size_t end = range.find('-', dash + 1);
            const auto low = ParseDecimalInt(std::string_view(range).substr(0, dash));
            const auto high = ParseDecimalInt(
                std::string_view(range).substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1));
            if (!low || !high || *level < *low || *level > *high) continue;
            Log::Info("[MM] Adding trigger with min max range " + std::to_string(*low) + " " + std::to_string(*high));
            found.push_back(t);
        }
    }
    Log::Info("How many triggers are in config for this ID " + triggerID + " " + std::to_string(found.size()));

    // With an empty sub ID the first loop has already taken these triggers, and running this one
    // too would queue each of them twice. They are added after the log line, so its count leaves
    // them out.
    if (!subTriggerID.empty()) {
        for (const MonetisationTrigger& t : triggers)
            if (t.TriggerID == triggerID && t.SubTriggerID.empty()) found.push_back(t);
    }
    return found;
}

// Opens a run: the matching triggers are queued and worked through one by one, and `callback` gets
// the final result. Outside the Ready state only "AppStart" gets in. A refused call and a call
// that matches no trigger are both answered true at once. The callback may be null.
void MonetisationManager::EventTrigger(const std::string& triggerID, const std::string& subTriggerID,
                                       std::function<void(bool)> callback) {
    if (_currentState != State::Ready && triggerID != "AppStart") {
        Log::Info(std::string("[MM] State not ready ") + StateName(_currentState) + " what is trigger " + triggerID);
        if (callback) callback(true);
        return;
    }
    AbandonOpenRun();

    std::vector<MonetisationTrigger> queue = Candidates(triggerID, subTriggerID);
    _triggers.clear();
    _dontShowTriggerForType.clear();
    if (queue.empty()) {
        if (callback) callback(true);
        return;
    }
    // Highest Priority first. The stable sort keeps the order from Candidates among equals, so an
    // exact or range match goes before a trigger with an empty SubTriggerID.
    std::stable_sort(queue.begin(), queue.end(), [](const MonetisationTrigger& a, const MonetisationTrigger& b) {
        return a.Priority > b.Priority;
    });
    _triggers = std::move(queue);
    _completedTriggerDisplayCallback = std::move(callback);
    _runOpen = true;
    // Each run gets its own number, which lets callbacks left over from an earlier run recognise
    // that they are out of date.
    const std::uint64_t run = ++_runId;
    for (const MonetisationTrigger& t : _triggers) Log::Info("[MM] Adding trigger " + t.EventID + " " + t.TriggerID);

    // "AppStart" begins without the file check. The starting value true is what the caller
    // receives if all triggers in the queue are skipped.
    if (triggerID == "AppStart") {
        RunTrigger(_triggers.front(), true);
        return;
    }
    std::weak_ptr<int> alive = _alive;
    CheckFilesForUpdate([this, alive, run] {
        // The check may answer after the manager is gone or the run was replaced. `alive` must be
        // tested first, because the other conditions read members through `this`.
        if (alive.expired() || run != _runId || !_runOpen || _triggers.empty()) return;
        RunTrigger(_triggers.front(), true);
    });
}

// A new run replaces one still open (only "AppStart" can arrive then). Its caller is answered
// true at once, as when an advert fails to show, and its late completion is ignored.
void MonetisationManager::AbandonOpenRun() {
    if (!_runOpen) return;
    Log::Warning("[MM] A new trigger run replaces the one in progress; its caller gets true");
    // The callback is moved out and the run fully closed before it is called, so a callback that
    // starts a trigger of its own does not meet half-cleared state.
    auto earlier = std::move(_completedTriggerDisplayCallback);
    _completedTriggerDisplayCallback = nullptr;
    _runOpen = false;
    _triggers.clear();
    // Completions made for the old run hold the old number, and this step makes them fail the
    // comparison in MakeCompletion.
    ++_runId;
    _currentState = _config ? State::Ready : State::None;
    if (earlier) earlier(true);
}

// Takes the trigger by value, because TriggerCompleted erases the queue entry it came from while
// this method may still need it. A skipped trigger passes on the result it was given: if an advert
// fails and the next trigger is capped, the caller still gets false.
void MonetisationManager::RunTrigger(MonetisationTrigger trigger, bool lastTriggerSuccessValue) {
    const std::uint64_t run = _runId;
    if (EnableDebugLogs) DebugLog("[MM] Running trigger " + trigger.GUID());
    const MonetisationType type = TypeOf(trigger);

    // The order of these checks matters, as the caps write to their records. An overridden trigger
    // leaves its counters alone, while one stopped by a later check has already used up its turn
    // in the earlier ones.
    if (IsOverridden(type, trigger.SubEventID)) return TriggerCompleted(lastTriggerSuccessValue);
    DebugLog("[MM] IncrementFrequency");
    if (!IncrementFrequency(trigger)) return TriggerCompleted(lastTriggerSuccessValue);
    DebugLog("[MM] CheckTimeLimitFrequency");
    if (!CheckTimeLimit(trigger)) return TriggerCompleted(lastTriggerSuccessValue);
    DebugLog("[MM] IncrementTimeFrequency");
    if (!IncrementTimeFrequency(trigger)) return TriggerCompleted(lastTriggerSuccessValue);
    DebugLog("[MM] Try and show trigger");
    const auto held = [this](MonetisationType t) {
        return std::find(_dontShowTriggerForType.begin(), _dontShowTriggerForType.end(), t) !=
               _dontShowTriggerForType.end();
    };
    // An earlier trigger of this run asked that no more of its type be shown. The caps above have
    // counted this one all the same.
    if (held(type)) return TriggerCompleted(lastTriggerSuccessValue);

    TrackMonetisationEvent(MonetisationTrackingEvents::MONETISATION_TRIGGER_EVENT,
                           {{MonetisationTrackingEvents::TRIGGER_TYPE_PARAM, trigger.TriggerID},
                            {MonetisationTrackingEvents::TRIGGER_SUBTYPE_PARAM, trigger.SubTriggerID}});
    // A trigger that is not an advert has nothing to show and counts as a success, which replaces
    // the result of the trigger before it.
    if (type == MonetisationType::Advert) DisplayAd(trigger);
    else TriggerCompleted(true);

    // A show that completed at once has already run the rest of its queue; the flag then holds
    // back nothing. It never reaches a newer run started meanwhile.
    if (trigger.DontShowAnyTriggersAfterThis && run == _runId && !held(type)) _dontShowTriggerForType.push_back(type);
}

// While the state is DisplayingItem, EventTrigger turns away everything but "AppStart". The state
// returns to Ready when the queue is empty, not after each advert. An unknown format or a missing
// dispatcher completes the trigger as true, so the queue goes on.
void MonetisationManager::DisplayAd(const MonetisationTrigger& trigger) {
    DebugLog("[MM] Start displaying advert");
    _currentState = State::DisplayingItem;
    const std::optional<AdvertType> type = ParseAdvertType(trigger.SubEventID);
    if (!type || !_advertDispatch) return TriggerCompleted(true);
    // `trigger` refers to the copy held by RunTrigger, which ends when RunTrigger returns. A
    // dispatcher that works on after this call needs its own copy.
    _advertDispatch->DisplayAd(trigger, *type, *_config, MakeCompletion());
}

TriggerCompletion MonetisationManager::MakeCompletion() {
    std::weak_ptr<int> alive = _alive;
    // The flag is shared because a std::function can be copied; a plain bool would give each copy
    // its own and let two copies both report.
    auto used = std::make_shared<bool>(false);
    const std::uint64_t run = _runId;
    return [this, alive, used, run](bool success) {
        if (alive.expired()) return;
        if (*used) {
            Log::Warning("[MM] A trigger reported its completion twice; the second report is ignored");
            return;
        }
        *used = true;
        if (run != _runId || !_runOpen) {
            Log::Warning("[MM] A completion came for a trigger run that was replaced; it is ignored");
            return;
        }
        TriggerCompleted(success);
    };
}

// Removes the finished trigger and runs the next one, handing it the result so far. Only the value
// that reaches the end of the queue goes to the caller.
void MonetisationManager::TriggerCompleted(bool success) {
    if (!_runOpen || _triggers.empty()) return;
    _triggers.erase(_triggers.begin());
    DebugLog("[MM] Trigger completed with " + std::to_string(_triggers.size()) + " left in the queue");
    if (!_triggers.empty()) return RunTrigger(_triggers.front(), success);
    _currentState = State::Ready;
    _runOpen = false;
    // The state is already Ready and the run closed at this point, so the callback may call
    // EventTrigger again and be accepted.
    auto callback = std::move(_completedTriggerDisplayCallback);
    _completedTriggerDisplayCallback = nullptr;
    if (callback) callback(success);
}

// ---- caps ----

bool MonetisationManager::IncrementFrequency(MonetisationTrigger& trigger) {
    const std::string guid = trigger.GUID();
    bool added = false;
    const size_t at = FindOrAdd(_settings->Frequencies, guid, TriggerFrequency{guid, 0}, added);
    if (added) DebugLog("[MM] IncrementFrequency Created new frequency for trigger:" + guid);
    int& viewed = _settings->Frequencies[at].TimesViewed;
    // Lets through every Nth attempt. With Frequency 3 the count goes 1, 2, 3 and then back to 1,
    // and only the 3 passes. Frequency 1 passes each time; 0 or less never passes, because the
    // count is at least 1.
    viewed = viewed >= trigger.Frequency ? 1 : viewed + 1;
    const int count = viewed;
    SaveSettings();
    DebugLog("[MM] IncrementFrequency TimesViewed:" + std::to_string(count) + " frequency:" +
             std::to_string(trigger.Frequency));
    return count == trigger.Frequency;
}

// Requires a minimum number of seconds between passes; -1 turns the check off and makes no record.
// A new record is dated now, so with a limit of 60 the wait starts at the first check.
bool MonetisationManager::CheckTimeLimit(MonetisationTrigger& trigger) {
    if (trigger.MinSecondsSinceLastView == -1) return true;
    const std::string guid = trigger.GUID();
    const StoredTime now = Now();
    bool added = false;
    const size_t at =
        FindOrAdd(_settings->TimeOutFrequencies, guid, TriggerTimeOutFrequency{guid, 0, FormatStoredDate(now)}, added);
    TriggerTimeOutFrequency& record = _settings->TimeOutFrequencies[at];
    const long long seconds = SecondsBetween(ParseStoredDate(record.DateTimeWhenLastViewed), now);
    DebugLog("[MM] CheckTimeLimit :" + std::to_string(seconds) + " " + std::to_string(trigger.MinSecondsSinceLastView));
    if (seconds < trigger.MinSecondsSinceLastView) return false;
    // The date moves only on a pass, so refused attempts do not prolong the wait.
    record.DateTimeWhenLastViewed = FormatStoredDate(now);
    SaveSettings();
    return true;
}

// Allows at most TimeMaxFrequency attempts in a window of TimeCap seconds; the check is off when
// both are -1. With 3600 and 2, the first two attempts pass and the third is refused. Refused
// attempts are counted as well.
bool MonetisationManager::IncrementTimeFrequency(MonetisationTrigger& trigger) {
    const std::string guid = trigger.GUID();
    const StoredTime now = Now();
    bool added = false;
    const size_t at =
        FindOrAdd(_settings->TimeFrequencies, guid, TriggerTimeFrequency{guid, FormatStoredDate(now), 0}, added);
    TriggerTimeFrequency& record = _settings->TimeFrequencies[at];
    const bool windowOff = trigger.TimeCap == -1 && trigger.TimeMaxFrequency == -1;
    if (trigger.TimeCap != -1 && trigger.TimeMaxFrequency != -1) {
        record.TimesViewed = Incremented(record.TimesViewed);
        DebugLog("[MM] IncrementTimeFrequency dateTimeSinceLastReset:: " + record.DateTimeSinceLastReset);
        const long long seconds = SecondsBetween(ParseStoredDate(record.DateTimeSinceLastReset), now);
        DebugLog("[MM] IncrementTimeFrequency :" + std::to_string(seconds) + " " + std::to_string(trigger.TimeCap));
        // The window is not tied to the clock: it restarts at the first attempt made once TimeCap
        // seconds have gone by, and that attempt counts as 1.
        if (seconds >= trigger.TimeCap) {
            record.DateTimeSinceLastReset = FormatStoredDate(now);
            record.TimesViewed = 1;
        }
    }
    const int count = record.TimesViewed;
    SaveSettings();
    return count <= trigger.TimeMaxFrequency || windowOff;
}

// ---- overrides ----

bool MonetisationManager::IsOverridden(MonetisationType type, const std::string& subEventID) const {
    if (!_settings) return false;
    return std::any_of(_settings->EventOverrides.begin(), _settings->EventOverrides.end(),
                       [&](const MonetisationOverride& o) { return o.eventType == type && o.param == subEventID; });
}

void MonetisationManager::SetEventOverride(MonetisationType type, const std::string& subEventID) {
    if (!_config) return;
    // Only a pair carried by a configured trigger can be overridden. The first match is enough,
    // since an override holds just the type and the SubEventID.
    for (const MonetisationTrigger& t : _config->Triggers) {
        if (t.EventID == MonetisationTypeName(type) && t.SubEventID == subEventID) return SetEventOverride(t);
    }
}

void MonetisationManager::SetEventOverride(const MonetisationTrigger& trigger) {
    if (!_settings) return;
    const MonetisationType type = TypeOf(trigger);
    // Keeps one entry per pair, which is why ClearEventOverride can stop after erasing one.
    if (!IsOverridden(type, trigger.SubEventID)) _settings->EventOverrides.push_back({type, trigger.SubEventID});
}

void MonetisationManager::ClearEventOverride(const MonetisationTrigger& trigger) {
    if (!_settings) return;
    const MonetisationType type = TypeOf(trigger);
    auto& overrides = _settings->EventOverrides;
    auto it = std::find_if(overrides.begin(), overrides.end(), [&](const MonetisationOverride& o) {
        return o.eventType == type && o.param == trigger.SubEventID;
    });
    if (it != overrides.end()) overrides.erase(it);
}

} // namespace Orvex::MonetisationManager
