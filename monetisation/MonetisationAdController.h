#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace Orvex::MonetisationManager {

class MonetisationManager;

// What the trigger manager drives to show adverts, and the eight analytics events of an
// advert's life. The base shows nothing and never calls back: a controller overrides
// Setup and the play operations. Main thread only.
class MonetisationAdController : public engine::Behaviour {
public:
    // Keeps the manager for the analytics events. The base never calls `setupComplete`.
    virtual void Setup(MonetisationManager& monetisationManager, std::function<void()> setupComplete);
    virtual void PreloadRewardedAds(const std::vector<int>& videoIDs);
    virtual void PreloadInterstitialAds(const std::vector<int>& videoIDs);
    // True with `actualId` set to the placement to play; false with `actualId` 0.
    virtual bool CanPlayRewardedAd(int videoId, int fallbackVideoID, int& actualId);
    // `adCompleted` (may be null) is called once with the result of the play.
    virtual void PlayRewardedAd(int videoId, bool showCloseButton, bool showWarningWhenClosing, bool allowSkip,
                                bool requireParentsGate, std::function<void(bool)> adCompleted);
    virtual bool CanPlayInterstitialAd(int videoId);
    virtual void PlayInterstitialAd(int videoId, bool requireParentsGate, std::function<void(bool)> adCompleted);

    // Each sends its event with "AdTypeID" and "Skippable" ("1" or "0") through the manager.
    virtual void AdStarted(const std::string& adTypeID, bool skippable);
    virtual void AdFullfilledAndStarted(const std::string& adTypeID, bool skippable);
    virtual void AdEmpty(const std::string& adTypeID, bool skippable);
    virtual void AdFailedToLoad(const std::string& adTypeID, bool skippable);
    virtual void AdFailedToShow(const std::string& adTypeID, bool skippable);
    virtual void AdCompleted(const std::string& adTypeID, bool skippable);
    virtual void AdSkipped(const std::string& adTypeID, bool skippable);
    virtual void AdClicked(const std::string& adTypeID, bool skippable);

protected:
    // For subclasses whose Setup keeps the manager only at its end.
    void KeepManager(MonetisationManager& manager);

private:
    void Track(const char* eventName, const std::string& adTypeID, bool skippable);

    engine::Ref<MonetisationManager> _manager;
};

} // namespace Orvex::MonetisationManager
