/*
 * Flashes a cloud and its lightning when the hero's trigger enters, and raises HAZARD_COLLECTED
 * for the first entry only. Two flags split the work: isColliding follows the current contact and
 * drives the flash, while wasHit stays set across exits until the respawn handler clears it.
 */
#include "gameplay/hazards/HazardStormCloud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/GameplayBridge.h"

// At creation: an entry in the first physics step comes before the first start.
void HazardStormCloud::Awake() {
    isColliding = false;
    wasHit = false;
}

void HazardStormCloud::OnEnable() {
    _respawn = {EventManager::OnHeroRespawn, [this] { handleHeroDeath(); }};
}

void HazardStormCloud::OnDisable() { _respawn.Reset(); }

void HazardStormCloud::OnTriggerEnter2D(engine::physics::Collider2D& other) {
    engine::Log::Info("enter");
    if (!other.isTrigger() || !other.CompareTag("Hero")) return;
    isColliding = true;
    gameplay::AnimSetBool(cloudAnimator.get(), "flash", true);
    gameplay::AnimSetTrigger(lightningAnimator.get(), "flash");
    // The flash above is repeated on each entry; from here on comes what happens once per life.
    if (wasHit) return;
    engine::Log::Info("hit");
    // Set before the event goes out, so handlers run with this cloud already marked as used.
    wasHit = true;
    EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
    gameplay::PlaySound("stink_spray", 1.f);
}

void HazardStormCloud::OnTriggerExit2D(engine::physics::Collider2D&) {
    engine::Log::Info("exit");
    // An exit with no counted entry before it leaves the animator alone.
    if (!isColliding) return;
    isColliding = false;
    gameplay::AnimSetBool(cloudAnimator.get(), "flash", false);
}

void HazardStormCloud::handleHeroDeath() {
    isColliding = false;
    wasHit = false;
    gameObject().SetActive(true);
    // Clearing isColliding makes a later exit return early, so the flash has to be ended here.
    gameplay::AnimSetBool(cloudAnimator.get(), "flash", false);
}

void HazardStormCloud::Register() {
    engine::reflect::Type<HazardStormCloud>("HazardStormCloud")
        .Base<engine::Behaviour>()
        .Field("cloudAnimator", &HazardStormCloud::cloudAnimator)
        .Field("lightningAnimator", &HazardStormCloud::lightningAnimator)
        .Method("handleHeroDeath", &HazardStormCloud::handleHeroDeath);
}
