#pragma once
#include "engine/core/Component.h"

// The coin counters of the current level; the level controller zeroes them at the start and
// hands them to the level manager at the end.
class CoinManager : public engine::Behaviour {
public:
    static inline int COINS_REGISTERED = 0;  // coins offered (a reused coin counts again)
    static inline int COINS_COLLECTED = 0;   // coins collected, weighted by the multiplier

    static int RegisterCoin() { return ++COINS_REGISTERED; }
    static int CollectCoin() { return ++COINS_COLLECTED; }
    static void ResetCoins() { COINS_REGISTERED = COINS_COLLECTED = 0; }

    static void Register();
};
