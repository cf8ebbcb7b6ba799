/*
 * Keeps the event and parameter names in one place as compile-time strings, so that senders share
 * one spelling. RunTrigger, for example, sends MONETISATION_TRIGGER_EVENT with the two trigger
 * parameters. The strings are what the analytics service receives, so changing one starts a new
 * name there and splits it from the data already collected.
 */
#pragma once

namespace Orvex::MonetisationManager {

// The analytics names of the monetisation events and their parameters.
struct MonetisationTrackingEvents {
    static constexpr const char* MONETISATION_TRIGGER_EVENT = "MonetisationTrigger";
    static constexpr const char* AD_STARTED_EVENT = "AdStarted";
    // The double l is part of the string that is sent, not just of the constant's name.
    static constexpr const char* AD_FULLFILLED_AND_STARTED_EVENT = "AdFullfilledAndStarted";
    static constexpr const char* AD_COMPLETED_EVENT = "AdCompleted";
    static constexpr const char* AD_SKIPPED_EVENT = "AdSkipped";
    static constexpr const char* AD_CLICKED_EVENT = "AdClicked";
    static constexpr const char* AD_EMPTY = "AdEmpty";
    static constexpr const char* AD_FAILED_TO_SHOW = "AdFailedToShow";
    static constexpr const char* AD_FAILED_TO_LOAD = "AdFailedToLoad";
    static constexpr const char* TEST_GROUP_ASSIGNED_EVENT = "TestGroupAssigned";
    static constexpr const char* TEST_GROUP_REMOVED_EVENT = "TestGroupRemoved";
    static constexpr const char* SESSION_START_EVENT = "SessionStart";
    // The level events carry a "TestGroup" prefix in the sent string that the constants' names do
    // not show.
    static constexpr const char* LEVEL_SELECTED_EVENT = "TestGroupLevelSelected";
    static constexpr const char* LEVEL_RESTARTED_EVENT = "TestGroupLevelRestarted";
    static constexpr const char* LEVEL_STARTED_EVENT = "TestGroupLevelStarted";
    static constexpr const char* LEVEL_CANCELLED_EVENT = "TestGroupLevelCancelled";
    static constexpr const char* LEVEL_COMPLETED_EVENT = "TestGroupLevelCompleted";

    static constexpr const char* TEST_GROUP_PARAM = "TestGroup";
    // RunTrigger fills this with the TriggerID and the next one with the SubTriggerID, which may
    // be empty.
    static constexpr const char* TRIGGER_TYPE_PARAM = "TriggerType";
    static constexpr const char* TRIGGER_SUBTYPE_PARAM = "TriggerSubType";
    static constexpr const char* AD_TYPE_ID_PARAM = "AdTypeID";
    static constexpr const char* SKIPPABLE_AD_PARAM = "Skippable";
    static constexpr const char* LEVEL_NUMBER_PARAM = "LevelNumber";
};

} // namespace Orvex::MonetisationManager
