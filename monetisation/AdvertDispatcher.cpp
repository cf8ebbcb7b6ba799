/*
 * Decides which advert placement answers a trigger, plays it through the advert controller and
 * reports the outcome to the trigger's completion. DisplayAd stores that completion under a new
 * display number, then the interstitial or reward path checks the connection rules and picks a
 * placement. Callbacks from the controller or the offline panel carry the display number, so only
 * the current display can be answered. Finish calls the completion once and hands the stored
 * placement ids to the controller again. The object must be owned by a shared_ptr, because the
 * callbacks and Finish rely on it.
 */
#include "monetisation/AdvertDispatcher.h"

#include "engine/core/Log.h"
#include "engine/platform/AppFacts.h"
#include "engine/platform/Platform.h"
#include "monetisation/MonetisationAdController.h"
#include "monetisation/MonetisationManager.h"
#include "monetisation/MonetisationPopup.h"

namespace Orvex::MonetisationManager {
using engine::Log;
namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

} // namespace

AdvertDispatcher::AdvertDispatcher(MonetisationManager& manager) : _manager(&manager) {}

// Looked up on each use, so a controller replaced on the manager is picked up. Null when either
// the manager or its controller is gone.
MonetisationAdController* AdvertDispatcher::Controller() const {
    MonetisationManager* manager = _manager.get();
    return manager ? manager->AdController.get() : nullptr;
}

void AdvertDispatcher::DebugLog(const std::string& text) const {
    const MonetisationManager* manager = _manager.get();
    if (manager && manager->EnableDebugLogs) Log::Info(text);
}

void AdvertDispatcher::Setup(std::function<void()> setupComplete) {
    MonetisationManager* manager = _manager.get();
    MonetisationAdController* controller = Controller();
    if (!manager || !controller) {
        Log::Error("[MM] No advert controller is set on the monetisation manager; no advert will be shown");
        if (setupComplete) setupComplete();
        return;
    }
    controller->Setup(*manager, std::move(setupComplete));
}

void AdvertDispatcher::PreloadAdIDs(const MonetisationConfig& config) {
    // The lists are emptied first, so a new configuration replaces the old ids instead of adding
    // to them.
    _rewardedIds.clear();
    _mobileIds.clear();
    _tabletIds.clear();
    // Two passes put every main id ahead of every fallback. Triggers with ids 10 and 20 and
    // fallbacks 11 and 21 give 10, 20, 11, 21.
    for (const MonetisationTrigger& t : config.Triggers)
        if (t.SubEventID == "Reward") _rewardedIds.push_back(t.AdPlacementID);
    for (const MonetisationTrigger& t : config.Triggers)
        if (t.SubEventID == "Reward") _rewardedIds.push_back(t.FallbackAdPlacementID);
    for (const MonetisationTrigger& t : config.Triggers) {
        if (t.SubEventID != "Interstitial") continue;
        // Zero means that no placement is set for this kind of device, so it is left out.
        if (t.AdPlacementMobileID != 0) _mobileIds.push_back(t.AdPlacementMobileID);
        if (t.AdPlacementTabletID != 0) _tabletIds.push_back(t.AdPlacementTabletID);
    }
    PreloadAgain();
}

void AdvertDispatcher::PreloadAgain() {
    MonetisationAdController* controller = Controller();
    if (!controller) return;
    controller->PreloadRewardedAds(_rewardedIds);
    controller->PreloadInterstitialAds(_mobileIds);
    controller->PreloadInterstitialAds(_tabletIds);
}

std::function<void(bool)> AdvertDispatcher::Handler(void (AdvertDispatcher::*handler)(bool)) {
    std::weak_ptr<AdvertDispatcher> weak = weak_from_this();
    // Copied now, so the callback remembers the display it was made for. If display 4 has begun, a
    // callback from display 3 no longer matches. A repeated call within the same display fails on
    // the empty _completion instead.
    const std::uint64_t display = _display;
    return [weak, display, handler](bool completed) {
        auto self = weak.lock();
        if (!self || display != self->_display || !self->_completion) {
            Log::Warning("[MM] An advert reported its end again, or for an earlier advert; ignored");
            return;
        }
        ((*self).*handler)(completed);
    };
}

void AdvertDispatcher::DisplayAd(const MonetisationTrigger& trigger, AdvertType type,
                                 const MonetisationConfig& config, TriggerCompletion completed) {
    // Raised before the new completion is stored, which makes all earlier callbacks stale.
    ++_display;
    _completion = std::move(completed);
    if (type == AdvertType::Interstitial) DisplayInterstitial(trigger, config);
    else DisplayReward(trigger, config);
}

void AdvertDispatcher::DisplayInterstitial(const MonetisationTrigger& trigger, const MonetisationConfig& config) {
    // The manager must be alive here, as it is used without a null check.
    const bool online = _manager->IsOnline();
    DebugLog(std::string("[MM] Is BlockInterstitialIfOffline ") + TrueFalse(config.BlockInterstitialIfOffline));
    DebugLog(std::string("[MM] Is Online ") + TrueFalse(online));
    if (config.BlockInterstitialIfOffline && !online) return ShowOfflinePopup();

    const auto& facts = engine::platform::Platform::Facts();
    const double aspect = static_cast<double>(facts.ScreenWidth()) / static_cast<double>(facts.ScreenHeight());
    // True for screens wider than 4:3. 1920 by 1080 has an aspect of about 1.78, giving 0.75, so
    // the mobile placement goes first; 1024 by 768 gives exactly 1, so the tablet placement does.
    // The other placement is the fallback.
    const bool wide = (4.0 / 3.0) / aspect < 1.0;
    const int first = wide ? trigger.AdPlacementMobileID : trigger.AdPlacementTabletID;
    const int second = wide ? trigger.AdPlacementTabletID : trigger.AdPlacementMobileID;
    MonetisationAdController* controller = Controller();
    for (int placement : {first, second}) {
        if (controller && controller->CanPlayInterstitialAd(placement)) {
            DebugLog("[MM] try play interstitial ad");
            controller->PlayInterstitialAd(placement, trigger.RequireParentsGate,
                                           Handler(&AdvertDispatcher::HandleInterstitialAdCompleted));
            return;
        }
    }
    DebugLog("[MM] Cannot play interstitial ad");
    // Having no advert to play counts as success, so the trigger's completion gets true; only the
    // offline path answers false by itself.
    HandleInterstitialAdCompleted(true);
}

void AdvertDispatcher::DisplayReward(const MonetisationTrigger& trigger, const MonetisationConfig& config) {
    const bool online = _manager->IsOnline();
    DebugLog(std::string("[MM] Is BlockRewardsIfOffline ") + TrueFalse(config.BlockRewardsIfOffline));
    DebugLog(std::string("[MM] Is BlockInterstitialIfOffline ") + TrueFalse(config.BlockInterstitialIfOffline));
    DebugLog(std::string("[MM] Is Rewarded Ad Skippable ") + TrueFalse(trigger.IsRewardedAdSkippable));
    DebugLog(std::string("[MM] Is Online ") + TrueFalse(online));
    // Offline with only BlockRewardsIfOffline set, a skippable advert is still allowed and any
    // other is refused. With BlockInterstitialIfOffline set, being offline refuses both.
    const bool allowed = (!config.BlockRewardsIfOffline || trigger.IsRewardedAdSkippable || online) &&
                         (!config.BlockInterstitialIfOffline || online);
    if (!allowed) return ShowOfflinePopup();

    MonetisationAdController* controller = Controller();
    // Filled in by CanPlayRewardedAd with the id to play, main or fallback. If it stays 0 there is
    // nothing to play, and the trigger is answered with true.
    int placement = 0;
    if (!controller || !controller->CanPlayRewardedAd(trigger.AdPlacementID, trigger.FallbackAdPlacementID, placement)) {
        DebugLog("[MM] Cannot play rewarded ad");
        return HandleRewardedAdComplete(true);
    }
    if (placement == 0) return HandleRewardedAdComplete(true);
    DebugLog("[MM] try play rewarded ad");
    // The parental gate follows the placement chosen: the main id and the fallback each have their
    // own flag.
    const bool gate =
        placement == trigger.AdPlacementID ? trigger.RequireParentsGate : trigger.FallbackIDRequiresParentsGate;
    controller->PlayRewardedAd(placement, trigger.ShowAdCloseButton, trigger.ShowWarningOnClose,
                               trigger.IsRewardedAdSkippable, gate,
                               Handler(&AdvertDispatcher::HandleRewardedAdComplete));
}

void AdvertDispatcher::ShowOfflinePopup() {
    MonetisationManager& manager = *_manager;
    MonetisationPopup* host = manager.MonetisationPopup.get();
    std::weak_ptr<AdvertDispatcher> weak = weak_from_this();
    const std::uint64_t display = _display;
    // Has the same guard as Handler but stays silent, so a panel closing late or twice cannot
    // answer another trigger.
    auto closed = [weak, display] {
        auto self = weak.lock();
        if (self && display == self->_display && self->_completion) self->HandleOfflinePopupClosed();
    };
    if (!host) {
        Log::Error("[MM] No popup host is set on the monetisation manager; the offline message is not shown");
        return HandleOfflinePopupClosed();
    }
    // A panel that is already open, or one that cannot be made, would never report: the
    // trigger gets the offline answer at once.
    if (!host->ShowErrorPopup("offline_error_heading", "offline_error", closed)) {
        Log::Warning("[MM] The offline message could not be shown; the advert is refused at once");
        HandleOfflinePopupClosed();
    }
}

void AdvertDispatcher::HandleRewardedAdComplete(bool completed) {
    DebugLog("[MM] rewardedAdComplete");
    Finish(completed);
}

void AdvertDispatcher::HandleInterstitialAdCompleted(bool completed) {
    DebugLog("[MM] interstitialAdComplete");
    Finish(completed);
}

// Serves both kinds of advert: a refused interstitial also ends through the rewarded handler, with
// false.
void AdvertDispatcher::HandleOfflinePopupClosed() { HandleRewardedAdComplete(false); }

void AdvertDispatcher::HandleOfflinePopupClosedForAdPopup() {
    std::shared_ptr<AdvertDispatcher> keep = shared_from_this();
    auto completion = std::exchange(_completion, nullptr);
    if (completion) completion(true);
}

void AdvertDispatcher::Finish(bool success) {
    // The completion may release the last outside owner of this dispatcher; this reference keeps
    // it alive until PreloadAgain has run.
    std::shared_ptr<AdvertDispatcher> keep = shared_from_this();
    // Emptied before the call, because the completion may itself start another display. Clearing
    // it afterwards would wipe the completion that display had just stored.
    auto completion = std::exchange(_completion, nullptr);
    if (completion) completion(success);
    PreloadAgain();
}

} // namespace Orvex::MonetisationManager
