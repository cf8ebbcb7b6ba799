/*
 * Gives advert controllers inert defaults and a shared route to analytics. The play, preload and
 * availability methods do nothing or answer "no", while the event methods all pass through Track
 * to the kept manager. A subclass has to get the manager kept, through the base Setup or
 * KeepManager, before its events reach analytics.
 */
#include "monetisation/MonetisationAdController.h"

#include "monetisation/MonetisationManager.h"
#include "monetisation/MonetisationTrackingEvents.h"

namespace Orvex::MonetisationManager {

void MonetisationAdController::Setup(MonetisationManager& monetisationManager, std::function<void()>) {
    KeepManager(monetisationManager);
}

void MonetisationAdController::KeepManager(MonetisationManager& manager) { _manager = &manager; }

// Preloading is optional: a controller that leaves these as they are can still be driven with a
// list of placements.
void MonetisationAdController::PreloadRewardedAds(const std::vector<int>&) {}
void MonetisationAdController::PreloadInterstitialAds(const std::vector<int>&) {}

bool MonetisationAdController::CanPlayRewardedAd(int, int, int& actualId) {
    // Written even on failure, so that the caller does not read a stale placement.
    actualId = 0;
    return false;
}

// The callback is dropped without a call, so a caller must not wait on it unless a subclass
// overrides this.
void MonetisationAdController::PlayRewardedAd(int, bool, bool, bool, bool, std::function<void(bool)>) {}
bool MonetisationAdController::CanPlayInterstitialAd(int) { return false; }
void MonetisationAdController::PlayInterstitialAd(int, bool, std::function<void(bool)>) {}

void MonetisationAdController::Track(const char* eventName, const std::string& adTypeID, bool skippable) {
    // Without a kept manager the event is dropped silently; it is not queued for later.
    if (MonetisationManager* manager = _manager.get())
        manager->TrackMonetisationEvent(eventName, {{MonetisationTrackingEvents::AD_TYPE_ID_PARAM, adTypeID},
                                                    {MonetisationTrackingEvents::SKIPPABLE_AD_PARAM,
                                                     skippable ? "1" : "0"}});
}

// The child-safe controller sends this just before it asks the service to play, and
// AdFullfilledAndStarted when the service reports the advert as shown. A gap between the two
// counts marks plays that were requested but did not appear.
void MonetisationAdController::AdStarted(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_STARTED_EVENT, adTypeID, skippable);
}
void MonetisationAdController::AdFullfilledAndStarted(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_FULLFILLED_AND_STARTED_EVENT, adTypeID, skippable);
}
void MonetisationAdController::AdEmpty(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_EMPTY, adTypeID, skippable);
}
void MonetisationAdController::AdFailedToLoad(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_FAILED_TO_LOAD, adTypeID, skippable);
}
void MonetisationAdController::AdFailedToShow(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_FAILED_TO_SHOW, adTypeID, skippable);
}
void MonetisationAdController::AdCompleted(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_COMPLETED_EVENT, adTypeID, skippable);
}
// The child-safe controller chooses between this and AdCompleted at the close, by whether the
// service reported the advert's end first.
void MonetisationAdController::AdSkipped(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_SKIPPED_EVENT, adTypeID, skippable);
}
void MonetisationAdController::AdClicked(const std::string& adTypeID, bool skippable) {
    Track(MonetisationTrackingEvents::AD_CLICKED_EVENT, adTypeID, skippable);
}

} // namespace Orvex::MonetisationManager
