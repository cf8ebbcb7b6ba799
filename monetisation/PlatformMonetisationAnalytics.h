#pragma once
#include "monetisation/MonetisationServices.h"

#include <functional>

namespace Orvex::MonetisationManager {

// The manager's analytics over the platform's analytics service, silent until the gate
// (the game data's analytics-available flag) answers true.
class PlatformMonetisationAnalytics final : public MonetisationAnalytics {
public:
    using Gate = std::function<bool()>;
    // Set once the services exist; until then (and with null) nothing is sent.
    static void SetGate(Gate gate);

    bool CanUseAnalytics() const override;
    void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) override;

private:
    static Gate& CurrentGate();
};

} // namespace Orvex::MonetisationManager
