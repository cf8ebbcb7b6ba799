/*
 * Runs rewarded and interstitial adverts through the platform's advert service and reports each
 * play's outcome to the caller's callback and to analytics. Setup configures both formats and
 * routes the service's events to the two handlers. A play call stores the callback and placement,
 * then asks the service to play; Shown, Ended and Closed events later drive the flags that decide
 * the result. If the app was paused during the play, a one-second coroutine started at Shown
 * settles a play whose close does not arrive. Taking the callback out of its member marks the play
 * as settled, so later events or the coroutine find nothing to call.
 */
#include "monetisation/MM_ChildSafeAdController.h"

#include "engine/core/Log.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "monetisation/MonetisationManager.h"

namespace Orvex::MonetisationManager {
using engine::Log;
using engine::platform::AdCloseButton;
using engine::platform::AdEvent;
using engine::platform::AdFormat;
using engine::platform::Platform;
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
// These two names are the advert type sent with the analytics events, so changing one changes what
// the analytics side receives.
constexpr const char* kReward = "Reward";
constexpr const char* kInterstitial = "Interstitial";
constexpr const char* kPrefix = "[MM] ChildSafeAdController: ";

} // namespace

// With no manager kept yet, debug logging counts as off, so DebugLog is silent before Setup.
bool MM_ChildSafeAdController::DebugLogs() const {
    const MonetisationManager* manager = _manager.get();
    return manager && manager->EnableDebugLogs;
}

void MM_ChildSafeAdController::DebugLog(const std::string& text) const {
    if (DebugLogs()) Log::Info(kPrefix + text);
}

void MM_ChildSafeAdController::Setup(MonetisationManager& monetisationManager, std::function<void()> setupComplete) {
    // Kept before the service is initialised because DebugLog reads the manager's switch; without
    // it the "Init" line would be lost.
    _manager = &monetisationManager;
    auto& service = Platform::Adverts();
    service.Initialise(engine::platform::AppFacts::IsDebugBuild());
    DebugLog("Init");
    service.SetBumperAppName(AppTitle);

    service.SetProductionConfiguration(AdFormat::Video);
    service.SetTestMode(AdFormat::Video, false);
    // Test mode is off in debug builds too; the build type reaches the service through Initialise
    // alone.
    service.SetParentalGate(AdFormat::Video, true);
    service.SetLandscape(AdFormat::Video);
    service.SetCloseAtEnd(true);
    // This is a starting value. PlayRewardedAd sets the button again from its own arguments before
    // it plays.
    service.SetCloseButton(AdCloseButton::WithWarning);
    // The service holds the event callbacks, so they capture a Ref and not a bare pointer. Each
    // event looks the controller up again and is dropped when the lookup gives null.
    engine::Ref<MM_ChildSafeAdController> self(this);
    service.SetEventCallback(AdFormat::Video, [self](int placement, AdEvent event) {
        if (MM_ChildSafeAdController* controller = self.get()) controller->HandleRewardedAdEvent(placement, event);
    });

    service.SetProductionConfiguration(AdFormat::Interstitial);
    service.SetTestMode(AdFormat::Interstitial, false);
    service.SetParentalGate(AdFormat::Interstitial, true);
    service.SetLandscape(AdFormat::Interstitial);
    service.SetEventCallback(AdFormat::Interstitial, [self](int placement, AdEvent event) {
        if (MM_ChildSafeAdController* controller = self.get()) controller->HandleInterstitialAdEvent(placement, event);
    });

    if (setupComplete) setupComplete();
    // The base class has its own manager reference, which its analytics methods use; _manager in
    // this class serves the debug switch.
    KeepManager(monetisationManager);
}

// ---- preloading and availability ----

void MM_ChildSafeAdController::PreloadRewardedAds(const std::vector<int>& videoIDs) {
    // Placements that already have an advert are skipped, so calling this repeatedly with the same
    // list does not request those again.
    auto& service = Platform::Adverts();
    for (int id : videoIDs)
        if (!service.HasAdAvailable(AdFormat::Video, id)) service.Load(AdFormat::Video, id);
}

void MM_ChildSafeAdController::PreloadInterstitialAds(const std::vector<int>& videoIDs) {
    auto& service = Platform::Adverts();
    for (int id : videoIDs)
        if (!service.HasAdAvailable(AdFormat::Interstitial, id)) service.Load(AdFormat::Interstitial, id);
}

// Tries the wanted placement first and the fallback second. With videoId 5 unavailable and
// fallbackVideoID 7 available, it returns true with actualId 7; the caller must then play
// actualId, since PlayRewardedAd does no fallback of its own.
bool MM_ChildSafeAdController::CanPlayRewardedAd(int videoId, int fallbackVideoID, int& actualId) {
    const auto& service = Platform::Adverts();
    if (service.HasAdAvailable(AdFormat::Video, videoId)) {
        actualId = videoId;
        return true;
    }
    if (service.HasAdAvailable(AdFormat::Video, fallbackVideoID)) {
        actualId = fallbackVideoID;
        return true;
    }
    actualId = 0;
    return false;
}

bool MM_ChildSafeAdController::CanPlayInterstitialAd(int videoId) {
    return Platform::Adverts().HasAdAvailable(AdFormat::Interstitial, videoId);
}

// ---- playing ----

void MM_ChildSafeAdController::PlayRewardedAd(int videoId, bool showCloseButton, bool showWarningWhenClosing,
                                              bool allowSkip, bool requireParentsGate,
                                              std::function<void(bool)> adCompleted) {
    // Both flags belong to a single play and are shared by the two formats. A pause from before
    // this play must not make its Shown event start the lost-close wait.
    _adClicked = false;
    _applicationPaused = false;
    auto& service = Platform::Adverts();
    service.SetParentalGate(AdFormat::Video, requireParentsGate);
    // Availability is checked again because an advert can go between CanPlayRewardedAd and this
    // call. The callback then gets false directly and is not stored, and no analytics event is
    // sent.
    if (!service.HasAdAvailable(AdFormat::Video, videoId)) {
        _allowRewardedAdSkip = false;
        if (adCompleted) adCompleted(false);
        return;
    }
    if (showCloseButton) {
        Log::Info(std::string("[MM] PlayRewardedAd :: showWarningWhenClosing ") + TrueFalse(showWarningWhenClosing));
        service.SetCloseButton(showWarningWhenClosing ? AdCloseButton::WithWarning : AdCloseButton::Plain);
    } else {
        service.SetCloseButton(AdCloseButton::None);
    }
    Log::Info(std::string("[MM] PlayRewardedAd :: Can skip ad? ") + TrueFalse(allowSkip));
    // The skip permission, callback and placement are stored before Play, so an event raised from
    // inside that call already finds them. Concerns compares events with this placement.
    _allowRewardedAdSkip = allowSkip;
    _rewardedAdCallback = std::move(adCompleted);
    _rewardedPlacement = videoId;
    AdStarted(kReward, allowSkip);
    service.Play(AdFormat::Video, videoId);
}

void MM_ChildSafeAdController::PlayInterstitialAd(int videoId, bool requireParentsGate,
                                                  std::function<void(bool)> adCompleted) {
    _adClicked = false;
    _applicationPaused = false;
    auto& service = Platform::Adverts();
    service.SetParentalGate(AdFormat::Interstitial, requireParentsGate);
    if (!service.HasAdAvailable(AdFormat::Interstitial, videoId)) {
        if (adCompleted) adCompleted(false);
        return;
    }
    // As for rewarded plays, the callback and placement must be in place before Play.
    // Interstitials have no skip permission to store; their analytics events are sent as
    // skippable.
    _interstitialAdCallback = std::move(adCompleted);
    _interstitialPlacement = videoId;
    AdStarted(kInterstitial, true);
    service.Play(AdFormat::Interstitial, videoId);
}

// ---- service events ----
// A held callback is taken out before it is called: the call can start the next play of
// the same format, whose callback must survive.

void MM_ChildSafeAdController::HandleRewardedAdEvent(int placementId, AdEvent event) {
    const bool ours = Concerns(_rewardedPlacement, placementId);
    // Copied at entry because the callback may start another rewarded play, which overwrites
    // _allowRewardedAdSkip before this play's analytics event is sent.
    const bool skippable = _allowRewardedAdSkip;
    // These three events also arrive for preloads, so they are dealt with before the placement
    // filter below. They settle a play just when the placement matches and a callback is still
    // held.
    switch (event) {
    case AdEvent::Loaded: DebugLog("video ad loaded"); return;
    case AdEvent::Empty:
        DebugLog("video ad empty");
        if (ours && _rewardedAdCallback) {
            auto callback = std::exchange(_rewardedAdCallback, nullptr);
            callback(true);
            AdEmpty(kReward, skippable);
        }
        return;
    case AdEvent::FailedToLoad:
        DebugLog("video ad failed to load");
        if (ours && _rewardedAdCallback) std::exchange(_rewardedAdCallback, nullptr)(true);
        return;
    default: break;
    }
    if (!ours) {
        DebugLog(std::string("ignored video event ") + engine::platform::AdEventName(event) + " of placement " +
                 std::to_string(placementId));
        return;
    }
    switch (event) {
    case AdEvent::Shown:
        _adCompleted = false;
        DebugLog("video ad shown");
        if (_applicationPaused) {
            // Stops an earlier wait first, so that one coroutine at most is tracked for this
            // format.
            StopRewardedWait();
            _waitForRewardedAdFinish = StartCoroutine(WaitForRewardedAdToFinish());
        }
        AdFullfilledAndStarted(kReward, skippable);
        return;
    case AdEvent::FailedToShow:
        DebugLog("video ad failed");
        if (_rewardedAdCallback) {
            auto callback = std::exchange(_rewardedAdCallback, nullptr);
            AdFailedToShow(kReward, skippable);
            callback(true);
        }
        return;
    case AdEvent::Clicked:
        // Repeated clicks within one play count once; the next play call clears the flag.
        if (!_adClicked) {
            _adClicked = true;
            AdClicked(kReward, skippable);
        }
        return;
    case AdEvent::Ended:
        DebugLog("video ad ended");
        // Ended just records that the advert ran to its end. The caller hears nothing until
        // Closed, which reads this flag.
        _adCompleted = true;
        return;
    case AdEvent::Closed: {
        DebugLog("video ad closed");
        StopRewardedWait();
        auto callback = std::exchange(_rewardedAdCallback, nullptr);
        // An empty callback means that the play was already settled, by a failure or by the
        // lost-close wait, or that the caller gave none. No completed or skipped event is sent
        // then.
        if (!callback) return;
        if (_adCompleted) {
            callback(true);
            AdCompleted(kReward, skippable);
        } else {
            Log::Info(std::string("[MM] PlayRewardedAd :: Can skip ad? ") + TrueFalse(skippable));
            // Closed before its end, the play's result is the skip permission: with allowSkip true
            // the caller gets true, with allowSkip false it gets false.
            callback(skippable);
            AdSkipped(kReward, skippable);
        }
        return;
    }
    default: return;
    }
}

// Follows the same steps as the rewarded handler, but without a skip permission: a close reports
// true whether or not the advert ran to its end.
void MM_ChildSafeAdController::HandleInterstitialAdEvent(int placementID, AdEvent event) {
    const bool ours = Concerns(_interstitialPlacement, placementID);
    switch (event) {
    case AdEvent::Loaded: DebugLog("interstitial ad loaded"); return;
    case AdEvent::Empty:
        DebugLog("interstitial ad empty");
        if (ours && _interstitialAdCallback) {
            auto callback = std::exchange(_interstitialAdCallback, nullptr);
            callback(true);
            AdEmpty(kInterstitial, true);
        }
        return;
    case AdEvent::FailedToLoad:
        DebugLog("interstitial ad failed to load");
        if (ours && _interstitialAdCallback) std::exchange(_interstitialAdCallback, nullptr)(true);
        return;
    default: break;
    }
    if (!ours) {
        DebugLog(std::string("ignored interstitial event ") + engine::platform::AdEventName(event) +
                 " of placement " + std::to_string(placementID));
        return;
    }
    switch (event) {
    case AdEvent::Shown:
        _interstitialCompleted = false;
        DebugLog("interstitial ad shown");
        if (_applicationPaused) {
            StopInterstitialWait();
            _waitForInterstitialAdFinish = StartCoroutine(WaitForInterstitialAdToFinish());
        }
        AdFullfilledAndStarted(kInterstitial, true);
        return;
    case AdEvent::FailedToShow:
        DebugLog("interstitial ad failed");
        if (_interstitialAdCallback) {
            std::exchange(_interstitialAdCallback, nullptr)(true);
            AdFailedToShow(kInterstitial, true);
        }
        return;
    case AdEvent::Clicked:
        if (!_adClicked) {
            _adClicked = true;
            AdClicked(kInterstitial, true);
        }
        return;
    case AdEvent::Ended:
        DebugLog("interstitial ad ended");
        _interstitialCompleted = true;
        return;
    case AdEvent::Closed: {
        DebugLog("interstitial ad closed");
        StopInterstitialWait();
        // Read before the callback runs, since the callback may start another interstitial whose
        // Shown event resets the flag.
        const bool completed = _interstitialCompleted;
        if (auto callback = std::exchange(_interstitialAdCallback, nullptr)) callback(true);
        // Runs even when no callback was held, unlike the rewarded close, so the analytics event
        // goes out for plays started without one.
        if (completed) AdCompleted(kInterstitial, true);
        else AdSkipped(kInterstitial, true);
        return;
    }
    default: return;
    }
}

// ---- lost closes ----

engine::Coroutine MM_ChildSafeAdController::WaitForRewardedAdToFinish() {
    Log::Info("[MM] Waiting for ad to finish naturally");
    // A Closed event within this second cancels the coroutine through StopRewardedWait, and the
    // lines below do not run.
    co_await engine::WaitForSeconds(1.0);
    Log::Info("[MM] Ad failed to finish naturally, marking as failed");
    // Cleared before the callback, so that a later StopRewardedWait does not try to stop a
    // coroutine that has already done its waiting.
    _waitForRewardedAdFinish = 0;
    // Gives the same result as an early close: the skip permission of the play. No analytics event
    // is sent from here.
    if (auto callback = std::exchange(_rewardedAdCallback, nullptr)) callback(_allowRewardedAdSkip);
}

engine::Coroutine MM_ChildSafeAdController::WaitForInterstitialAdToFinish() {
    Log::Info("[MM] INT Waiting for ad to finish naturally");
    co_await engine::WaitForSeconds(1.0);
    Log::Info("[MM] INT Ad failed to finish naturally, marking as failed");
    _waitForInterstitialAdFinish = 0;
    // The interstitial wait reports false, while a reported close gives true.
    if (auto callback = std::exchange(_interstitialAdCallback, nullptr)) callback(false);
}

void MM_ChildSafeAdController::StopRewardedWait() {
    // An id of 0 means that no wait is running. The exchange clears the member as it stops the
    // coroutine, so a second call does nothing.
    if (_waitForRewardedAdFinish) StopCoroutine(std::exchange(_waitForRewardedAdFinish, 0));
}

void MM_ChildSafeAdController::StopInterstitialWait() {
    if (_waitForInterstitialAdFinish) StopCoroutine(std::exchange(_waitForInterstitialAdFinish, 0));
}

void MM_ChildSafeAdController::OnApplicationPause(bool paused) {
    // Resuming does not clear the flag. It stays set until the next play call, so a Shown event
    // delivered after the app resumes still sees that a pause took place.
    if (paused) _applicationPaused = true;
}

} // namespace Orvex::MonetisationManager
