#include "gameplay/level/LevelPlayRegister.h"

#include "gameplay/heroes/HeroController.h"
#include "gameplay/heroes/PowerOverlay.h"
#include "gameplay/heroes/Swiftail.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/level/CollectableMagnet.h"
#include "gameplay/level/CollectableObject.h"

void RegisterLevelPlay() {
    PowerOverlay::Register();
    HeroController::Register();  // before its variants
    Swiftail::Register();
    CoinManager::Register();
    CollectableObject::Register();
    CollectableMagnet::Register();
}
