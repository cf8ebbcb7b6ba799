/*
 * Registers the coin counter behaviour for reflection, exposing none of its counters.
 */
#include "gameplay/level/CoinManager.h"

#include "engine/reflect/Type.h"

void CoinManager::Register() {
    engine::reflect::Type<CoinManager>("CoinManager").Base<engine::Behaviour>();
}
