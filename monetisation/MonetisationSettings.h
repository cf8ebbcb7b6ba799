#pragma once
#include "monetisation/MonetisationTypes.h"

#include <string>
#include <vector>

namespace Orvex::MonetisationManager {

// Suppresses triggers of one type whose SubEventID equals `param`.
struct MonetisationOverride {
    MonetisationType eventType = MonetisationType::None;
    std::string param;
};

// Counter records belong to the trigger whose TriggerGuid equals TriggerGUID exactly.
struct TriggerFrequency {
    std::string TriggerGUID;
    int TimesViewed = 0;
};

struct TriggerTimeFrequency {
    std::string TriggerGUID;
    std::string DateTimeSinceLastReset; // stored date
    int TimesViewed = 0;
};

struct TriggerTimeOutFrequency {
    std::string TriggerGUID;
    int TimesViewed = 0;                // nothing changes it
    std::string DateTimeWhenLastViewed; // stored date
};

// Root of "BF/MM/settings.json": what this device has recorded.
struct MonetisationSettings {
    std::string DateTimeOfLastChecked;
    std::string DateTimeOfLastGroupAssignment;
    int VersionOfLastChecked = -1;
    int TestGroup = -1;
    std::vector<MonetisationOverride> EventOverrides;
    std::vector<TriggerFrequency> Frequencies;
    std::vector<TriggerTimeFrequency> TimeFrequencies;
    std::vector<TriggerTimeOutFrequency> TimeOutFrequencies;
};

} // namespace Orvex::MonetisationManager
