#pragma once
#include <string>
#include <vector>

namespace Orvex::MonetisationManager {

// One trigger of the configuration. Caps of -1 are switched off.
struct MonetisationTrigger {
    std::string TriggerID;    // game event: "AppStart", "LevelStart", "LevelRestart", "LevelFinish"
    std::string SubTriggerID; // exact value, "Range=a-b", or "" for every sub-event
    std::string EventID;      // MonetisationType name, any case
    std::string SubEventID;   // AdvertType name for an advert trigger
    int AdPlacementID = 0;
    int FallbackAdPlacementID = 0;
    int AdPlacementMobileID = 0;
    int AdPlacementTabletID = 0;
    bool ShowAdCloseButton = false;
    bool ShowWarningOnClose = false;
    std::string TriggerGuid;  // identity of the trigger's counters in the settings
    bool IsRewardedAdSkippable = false;
    bool RequireParentsGate = false;
    bool FallbackIDRequiresParentsGate = false;
    int Priority = 0;          // run order within one event, highest first
    bool DontShowAnyTriggersAfterThis = false;
    int Frequency = 0;         // passes on every Frequency-th run; 0 or less never
    int TimeCap = -1;          // window length in seconds
    int TimeMaxFrequency = -1; // views per window
    int MinSecondsSinceLastView = -1;

    // Gives the trigger a new random GUID when it has none; true when it did.
    bool AssignGUID();
    // TriggerGuid, assigned first when empty.
    const std::string& GUID();
};

struct MM_LocalisedTextObject {
    std::string Key;
    std::string Value;
};

// Per-language texts carried with the configuration; nothing here reads them.
struct MM_LocalisedText {
    std::string Language;
    std::vector<MM_LocalisedTextObject> Text;
};

// Root of "BF/MM/config.json".
struct MonetisationConfig {
    int CampaignID = 0;
    bool TestGroupActive = false;
    int SecondsBeforeCheckingForUpdate = 0;
    bool BlockRewardsIfOffline = false;
    bool BlockInterstitialIfOffline = false;
    std::vector<MonetisationTrigger> Triggers;
    std::vector<MM_LocalisedText> Texts;
};

// A random GUID in its usual text form: 36 characters, lower-case hexadecimal, 8-4-4-4-12.
std::string NewGuid();

} // namespace Orvex::MonetisationManager
