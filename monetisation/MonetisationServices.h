#pragma once
#include "engine/platform/Analytics.h"
#include "monetisation/MonetisationConfig.h"
#include "monetisation/MonetisationTypes.h"

#include <functional>
#include <string>

namespace Orvex::MonetisationManager {

// Reports the end of one shown trigger. Only its first call counts; a call that comes after
// its run was replaced, or after the manager is gone, is ignored.
using TriggerCompletion = std::function<void(bool success)>;

// What the trigger engine hands a trigger to once it has passed its caps and names an
// advert format: the advert controllers and the offline panel live behind it.
class AdvertDispatch {
public:
    virtual ~AdvertDispatch() = default;
    // Called by Init. The manager loads its files when `setupComplete` is called (may be at once).
    virtual void Setup(std::function<void()> setupComplete) = 0;
    // The configuration's placements, handed over once the configuration is loaded.
    virtual void PreloadAdIDs(const MonetisationConfig& config) = 0;
    // Shows the trigger's advert (or the offline panel) and calls `completed` once with the
    // trigger's result, possibly before returning.
    virtual void DisplayAd(const MonetisationTrigger& trigger, AdvertType type, const MonetisationConfig& config,
                           TriggerCompletion completed) = 0;
};

using AnalyticsParameters = engine::platform::AnalyticsParameters;

// The analytics service as the manager sees it.
class MonetisationAnalytics {
public:
    virtual ~MonetisationAnalytics() = default;
    // False until the service's dependency check has succeeded; nothing is sent before.
    virtual bool CanUseAnalytics() const = 0;
    // May throw; the manager logs the failure and goes on.
    virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) = 0;
};

} // namespace Orvex::MonetisationManager
