#pragma once
#include "monetisation/MonetisationServices.h"

namespace Orvex::MonetisationManager {

// The manager's analytics over the platform's analytics service, silent until the game
// data's analytics-available flag is set (and while the game data does not exist).
class PlatformMonetisationAnalytics final : public MonetisationAnalytics {
public:
    bool CanUseAnalytics() const override;
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;
};

} // namespace Orvex::MonetisationManager
