/*
 * Turns the promotion tool's opened and closed events into analytics events. The subscriptions
 * capture this, so OnDisable resets them.
 */
#include "crosspromotion/CrossPromoTracking.h"

#include "crosspromotion/CrossPromotionalToolManager.h"
#include "gameplay/GameManager.h"

void CrossPromoTracking::HandlePromoOpen() { GameManager::TrackEvent("Cross_Promo_Tool", "Cross_Promo_Tool", "open"); }

void CrossPromoTracking::HandlePromoClose() { GameManager::TrackEvent("Cross_Promo_Tool", "Cross_Promo_Tool", "close"); }

void CrossPromoTracking::OnEnable() {
    auto* tool = Orvex::CrossPromotion::CrossPromotionalToolManager::Instance();
    // Without a tool instance nothing is subscribed, and the lookup happens again only at the next
    // OnEnable.
    if (!tool) return;
    onOpen_ = {tool->PromoToolOpened, [this] { HandlePromoOpen(); }};
    onClose_ = {tool->PromoToolClosed, [this] { HandlePromoClose(); }};
}

void CrossPromoTracking::OnDisable() {
    onOpen_.Reset();
    onClose_.Reset();
}
