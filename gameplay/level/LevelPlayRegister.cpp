/*
 * Runs the Register functions of the level-play classes in one fixed sequence, which makes them
 * known to the engine's reflection. The order matters where one class builds on another: Swiftail
 * derives from HeroController and so comes after it. A class added to this list belongs below its
 * base class.
 */
#include "gameplay/level/LevelPlayRegister.h"

#include "gameplay/hazards/DuskletHazard.h"
#include "gameplay/hazards/DuskletJumpSpot.h"
#include "gameplay/hazards/HazardObject.h"
#include "gameplay/hazards/HazardRobot.h"
#include "gameplay/hazards/HazardStormCloud.h"
#include "gameplay/hazards/ProjectileObject.h"
#include "gameplay/hazards/ProjectileSpawner.h"
#include "gameplay/heroes/GrapploStickable.h"
#include "gameplay/heroes/GrapploTwo.h"
#include "gameplay/heroes/HeroController.h"
#include "gameplay/heroes/PowerOverlay.h"
#include "gameplay/heroes/Swiftail.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/level/CollectableMagnet.h"
#include "gameplay/level/CollectableObject.h"
#include "gameplay/villains/FlyingVillain.h"
#include "gameplay/villains/GroundVillain.h"
#include "gameplay/villains/TEMP_TESTS.h"

void RegisterLevelPlay() {
    PowerOverlay::Register();
    HeroController::Register();  // before its variants
    Swiftail::Register();
    GrapploStickable::Register();
    GrapploTwo::Register();
    CoinManager::Register();
    // Also registers the names of the Collectables values, ahead of the reflected Type field that
    // holds one of them.
    CollectableObject::Register();
    CollectableMagnet::Register();
    HazardObject::Register();
    HazardRobot::Register();
    HazardStormCloud::Register();
    DuskletHazard::Register();
    DuskletJumpSpot::Register();
    ProjectileObject::Register();
    ProjectileSpawner::Register();
    VillainRollcrag::Register();
    VillainDuskfang::Register();
    VillainWolf::Register();
    VillainNyxa::Register();
    VillainGizmund::Register();
    TEMP_TESTS::Register();
}
