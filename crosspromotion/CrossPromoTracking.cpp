#include "crosspromotion/CrossPromoTracking.h"

#include "gameplay/GameManager.h"

void CrossPromoTracking::HandlePromoOpen() { GameManager::TrackEvent("Cross_Promo_Tool", "Cross_Promo_Tool", "open"); }

void CrossPromoTracking::HandlePromoClose() { GameManager::TrackEvent("Cross_Promo_Tool", "Cross_Promo_Tool", "close"); }
