#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/MulticastEvent.h"

// The kinds of gameplay happening announced on the event bus.
enum class GameEvent : std::int32_t {
    COIN_COLLECTED = 0,
    POWERUP_COLLECTED = 1,
    HEALTH_COLLECTED = 2,
    CHECKPOINT = 3,
    STAGE_COMPLETE = 4,
    HERO_DEAD = 5,
    BONUS_COLLECTED = 6,
    HAZARD_COLLECTED = 7,
    COIN_REGISTERED = 8,
    MAGNET_COLLECTED = 9,
    SHIELD_COLLECTED = 10,
    MULTIPLIER_X2_COLLECTED = 11,
    MULTIPLIER_X4_COLLECTED = 12,
    HERO_SPAWNED = 13,
};

// The gameplay event bus: one static event per kind of happening, raised synchronously on the
// main thread. Listeners subscribe when enabled and unsubscribe when disabled; keeping a
// Scoped subscription as a member unsubscribes a destroyed listener by itself.
class EventManager : public engine::Behaviour {
public:
    using CoinCollectedHandler = Brackenfold::MulticastEvent<>;
    using PowerUpHandler = Brackenfold::MulticastEvent<>;
    using HealthCollectedHandler = Brackenfold::MulticastEvent<>;
    using CheckPointHandler = Brackenfold::MulticastEvent<engine::Vector3>;
    using StageCompleteHandler = Brackenfold::MulticastEvent<>;
    using BonusItemCollected = Brackenfold::MulticastEvent<>;
    using HeroDeadHandler = Brackenfold::MulticastEvent<>;
    using HeroSpawnedHandler = Brackenfold::MulticastEvent<>;
    using HazardCollectedHandler = Brackenfold::MulticastEvent<>;
    using CoinRegisteredHandler = Brackenfold::MulticastEvent<>;
    using ShieldCollectedHandler = Brackenfold::MulticastEvent<>;
    using MagnetCollectedHandler = Brackenfold::MulticastEvent<>;
    using MultiplierFourCollectedHandler = Brackenfold::MulticastEvent<>;
    using MultiplierTwoCollectedHandler = Brackenfold::MulticastEvent<>;

    static inline CoinCollectedHandler OnCoinCollected;
    static inline PowerUpHandler OnPowerUpCollected;
    static inline HealthCollectedHandler OnHealthCollected;
    static inline CheckPointHandler OnCheckPoint;
    static inline StageCompleteHandler OnStageComplete;
    static inline BonusItemCollected OnBousItemCollected;
    static inline HeroDeadHandler OnHeroDead;
    static inline HeroSpawnedHandler OnHeroRespawn;
    static inline HazardCollectedHandler OnHazardCollected;
    static inline CoinRegisteredHandler OnCoinRegistered;
    static inline ShieldCollectedHandler OnShieldCollected;
    static inline MagnetCollectedHandler OnMagnetCollected;
    static inline MultiplierFourCollectedHandler OnMultiplierFourCollected;
    static inline MultiplierTwoCollectedHandler OnMultiplierTwoCollected;

    // Raises the event of `type`. CHECKPOINT and values outside the enumeration do nothing;
    // HAZARD_COLLECTED is logged whether or not anyone listens.
    static void TriggerEvent(GameEvent type);
    static void TriggerCheckPoint(engine::Vector3 position);

    // The event raised for `type`; null for CHECKPOINT and values outside the enumeration.
    static Brackenfold::MulticastEvent<>* EventFor(GameEvent type);
    // Empties every list (tests, and between runs of a tool).
    static void ClearAll();
};
