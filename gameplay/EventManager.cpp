/*
 * Routes each gameplay happening to the listeners of its own static event. EventFor is the one
 * table from kind to event; TriggerEvent raises what it returns and ClearAll empties it.
 * Checkpoints bypass the table, because their event carries a position and so has another type.
 */
#include "gameplay/EventManager.h"

#include "engine/core/Log.h"

Brackenfold::MulticastEvent<>* EventManager::EventFor(GameEvent type) {
    switch (type) {
    case GameEvent::COIN_COLLECTED: return &OnCoinCollected;
    case GameEvent::POWERUP_COLLECTED: return &OnPowerUpCollected;
    case GameEvent::HEALTH_COLLECTED: return &OnHealthCollected;
    case GameEvent::STAGE_COMPLETE: return &OnStageComplete;
    case GameEvent::HERO_DEAD: return &OnHeroDead;
    case GameEvent::BONUS_COLLECTED: return &OnBousItemCollected;
    case GameEvent::HAZARD_COLLECTED: return &OnHazardCollected;
    case GameEvent::COIN_REGISTERED: return &OnCoinRegistered;
    case GameEvent::MAGNET_COLLECTED: return &OnMagnetCollected;
    case GameEvent::SHIELD_COLLECTED: return &OnShieldCollected;
    case GameEvent::MULTIPLIER_X2_COLLECTED: return &OnMultiplierTwoCollected;
    case GameEvent::MULTIPLIER_X4_COLLECTED: return &OnMultiplierFourCollected;
    case GameEvent::HERO_SPAWNED: return &OnHeroRespawn;
    case GameEvent::CHECKPOINT: break;
    }
    return nullptr;
}

void EventManager::TriggerEvent(GameEvent type) {
    if (type == GameEvent::HAZARD_COLLECTED) engine::Log::Info("TRIGGER HAZARD ACTIVATED");
    if (auto* event = EventFor(type)) event->Raise();
}

void EventManager::TriggerCheckPoint(engine::Vector3 position) { OnCheckPoint.Raise(position); }

void EventManager::ClearAll() {
    // Walks the values 0 to 13, so HERO_SPAWNED has to stay the highest; a kind numbered 14 would
    // keep its listeners. Value 3, CHECKPOINT, yields null here, which is why its list is emptied
    // separately below.
    for (int i = 0; i <= static_cast<int>(GameEvent::HERO_SPAWNED); ++i)
        if (auto* event = EventFor(static_cast<GameEvent>(i))) event->Clear();
    OnCheckPoint.Clear();
}
