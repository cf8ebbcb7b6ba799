/*
 * Answers from a flag in the game data whether analytics may be used, and hands events to the
 * platform's service.
 */
#include "monetisation/PlatformMonetisationAnalytics.h"

#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "framework/GameData.h"
#include "framework/GameService.h"

namespace Orvex::MonetisationManager {

bool PlatformMonetisationAnalytics::CanUseAnalytics() const {
    const GameData* data = GameService::Data();
    return data && data->CanUseAnalytics.load();
}

// Does not test the flag itself, so a caller must ask CanUseAnalytics first.
void PlatformMonetisationAnalytics::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    engine::platform::Platform::Analytics().LogEvent(eventName, parameters);
}

} // namespace Orvex::MonetisationManager
