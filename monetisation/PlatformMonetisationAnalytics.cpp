#include "monetisation/PlatformMonetisationAnalytics.h"

#include "engine/platform/Platform.h"

namespace Orvex::MonetisationManager {

PlatformMonetisationAnalytics::Gate& PlatformMonetisationAnalytics::CurrentGate() {
    static Gate gate;
    return gate;
}

void PlatformMonetisationAnalytics::SetGate(Gate gate) { CurrentGate() = std::move(gate); }

bool PlatformMonetisationAnalytics::CanUseAnalytics() const {
    const Gate& gate = CurrentGate();
    return gate && gate();
}

void PlatformMonetisationAnalytics::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
    engine::platform::Platform::Analytics().LogEvent(eventName, parameters);
}

} // namespace Orvex::MonetisationManager
