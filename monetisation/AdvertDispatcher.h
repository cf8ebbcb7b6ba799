#pragma once
#include "engine/core/Object.h"
#include "monetisation/MonetisationServices.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvex::MonetisationManager {

class MonetisationAdController;
class MonetisationManager;

// The manager's advert dispatch over the scene's advert controller and popup host (the
// manager's AdController and MonetisationPopup): picks the placement of a trigger, or shows
// the offline panel when the configuration forbids adverts without a connection, and hands
// the placements to the controller again after every finished advert.
class AdvertDispatcher final : public AdvertDispatch, public std::enable_shared_from_this<AdvertDispatcher> {
public:
    explicit AdvertDispatcher(MonetisationManager& manager);

    // Sets the controller up; without one the manager goes on at once with adverts off.
    void Setup(std::function<void()> setupComplete) override;
    void PreloadAdIDs(const MonetisationConfig& config) override;
    void DisplayAd(const MonetisationTrigger& trigger, AdvertType type, const MonetisationConfig& config,
                   TriggerCompletion completed) override;
    // Answers the trigger being shown with true, handing nothing over again. No code uses it.
    void HandleOfflinePopupClosedForAdPopup();

private:
    void DisplayInterstitial(const MonetisationTrigger& trigger, const MonetisationConfig& config);
    void DisplayReward(const MonetisationTrigger& trigger, const MonetisationConfig& config);
    void ShowOfflinePopup();
    void HandleRewardedAdComplete(bool completed);
    void HandleInterstitialAdCompleted(bool completed);
    void HandleOfflinePopupClosed();
    // Answers the trigger being shown (once), then hands the placements over again.
    void Finish(bool success);
    // A completion for the display in progress; a late or repeated call is ignored.
    std::function<void(bool)> Handler(void (AdvertDispatcher::*handler)(bool));
    void PreloadAgain();
    MonetisationAdController* Controller() const;
    void DebugLog(const std::string& text) const;

    engine::Ref<MonetisationManager> _manager;
    TriggerCompletion _completion;
    std::uint64_t _display = 0;
    std::vector<int> _rewardedIds;
    std::vector<int> _mobileIds;
    std::vector<int> _tabletIds;
};

} // namespace Orvex::MonetisationManager
