#pragma once
#include "engine/core/Coroutine.h"
#include "engine/platform/AdvertService.h"
#include "monetisation/MonetisationAdController.h"

#include <optional>

namespace Orvex::MonetisationManager {

// The advert controller over the platform's child-directed advertising service: a video
// format for rewarded adverts and an interstitial format, both by numeric placement. One
// play per format is in progress at a time; its callback is called exactly once.
class MM_ChildSafeAdController final : public MonetisationAdController {
public:
    void Setup(MonetisationManager& monetisationManager, std::function<void()> setupComplete) override;
    void PreloadRewardedAds(const std::vector<int>& videoIDs) override;
    void PreloadInterstitialAds(const std::vector<int>& videoIDs) override;
    bool CanPlayRewardedAd(int videoId, int fallbackVideoID, int& actualId) override;
    void PlayRewardedAd(int videoId, bool showCloseButton, bool showWarningWhenClosing, bool allowSkip,
                        bool requireParentsGate, std::function<void(bool)> adCompleted) override;
    bool CanPlayInterstitialAd(int videoId) override;
    void PlayInterstitialAd(int videoId, bool requireParentsGate, std::function<void(bool)> adCompleted) override;

    // The service's events. Events for a placement other than the one this controller
    // played last are only logged.
    void HandleRewardedAdEvent(int placementId, engine::platform::AdEvent event);
    void HandleInterstitialAdEvent(int placementID, engine::platform::AdEvent event);

    // Cover a close that the service does not report across an app pause.
    engine::Coroutine WaitForRewardedAdToFinish();
    engine::Coroutine WaitForInterstitialAdToFinish();

    void OnApplicationPause(bool paused) override;

    // The name the service's bumper page carries; a setting of the app.
    std::string AppTitle;

private:
    bool DebugLogs() const;
    void DebugLog(const std::string& text) const;
    void StopRewardedWait();
    void StopInterstitialWait();
    // Whether an event of `placement` concerns the play of that format.
    static bool Concerns(const std::optional<int>& played, int placement) { return played && *played == placement; }

    engine::Ref<MonetisationManager> _manager;
    bool _adCompleted = false;
    bool _interstitialCompleted = false;
    std::function<void(bool)> _rewardedAdCallback;
    std::function<void(bool)> _interstitialAdCallback;
    bool _allowRewardedAdSkip = false;
    bool _adClicked = false;
    engine::CoroutineId _waitForRewardedAdFinish = 0;
    engine::CoroutineId _waitForInterstitialAdFinish = 0;
    bool _applicationPaused = false;
    std::optional<int> _rewardedPlacement;
    std::optional<int> _interstitialPlacement;
};

} // namespace Orvex::MonetisationManager
