/*
 * Turns the hero's trigger contact into one HAZARD_COLLECTED event with a sound and an animation,
 * and resets the object when the respawn event arrives. A hit stores the hero's collider in
 * _touchingHero; while that is set further entries are ignored, and Update clears it once the
 * overlap has ended. Start looks up the animator and collider, but an entry can fetch the collider
 * itself if it is not there yet. The respawn subscription is held between OnEnable and OnDisable.
 */
#include "gameplay/hazards/HazardObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/GameplayBridge.h"

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
}

std::string_view HazardObject::SoundOf(Hazards type) {
    switch (type) {
    case Hazards::GENERIC:
    case Hazards::ROBOT: return "thud";
    case Hazards::MOTH:
    case Hazards::GIANT_MOTH: return "Moth";
    case Hazards::SPLAT:
    case Hazards::SPOUT: return "Splats_alt";
    case Hazards::GREEN_CLOUD: return "stink_spray";
    // The empty result means silence: OnTriggerEnter2D tests for it and skips PlaySound.
    case Hazards::DUSKLET:
    case Hazards::STORM_CLOUD:
    case Hazards::ASTEROID: return {};
    }
    return {};
}

void HazardObject::Start() {
    _animator = gameplay::FindAnimator(gameObject());
    _collider = gameObject().GetComponent<engine::physics::Collider2D>();
}

void HazardObject::OnEnable() {
    _respawn = {EventManager::OnHeroRespawn, [this] { handleHeroDeath(); }};
}

void HazardObject::OnDisable() {
    _respawn.Reset();
    // A touch kept across a disabled period would make the first entry after re-enabling look like
    // the old one, and it would not hurt.
    _touchingHero.reset();
}

void HazardObject::OnTriggerEnter2D(engine::physics::Collider2D& other) {
    if (!_collider) _collider = gameObject().GetComponent<engine::physics::Collider2D>();
    auto* own = _collider.get();
    // Both sides must qualify: the hero's solid colliders are ignored, and a hazard whose own
    // collider is missing or switched off does nothing.
    if (!other.isTrigger() || !other.CompareTag("Hero") || !own || !own->enabled()) return;
    if (_touchingHero) return;  // the touch that already hurt
    _touchingHero = &other;
    engine::Log::Info("TRIGGER ENTER HAZARD : " + name() + " , " + std::to_string(gameObject().GetInstanceID()));
    engine::Log::Info(std::string("TRIGGER ENTER COLLIDER : ") + Flag(other.isTrigger()) + " / " + Flag(own->enabled()));
    EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
    if (auto sound = SoundOf(Type); !sound.empty()) gameplay::PlaySound(sound, 1.f);
    if (_animator) gameplay::AnimSetTrigger(_animator.get(), "collide");
    if (DisableOnCollision) own->set_enabled(false);
}

// Compares bounding boxes, not exact shapes. Disabled colliders on either side do not count, so
// after DisableOnCollision has switched off the sole collider, the next Update ends the touch.
bool HazardObject::hasHeroOverlap() const {
    const engine::physics::Collider2D* hero = _touchingHero.get();
    if (!hero || !hero->enabled() || !hero->gameObject().activeInHierarchy()) return false;
    for (auto* c : gameObject().GetComponents<engine::physics::Collider2D>())
        if (c->enabled() && c->bounds().Intersects(hero->bounds())) return true;
    return false;
}

void HazardObject::Update() {
    if (_touchingHero && !hasHeroOverlap()) _touchingHero.reset();
}

void HazardObject::handleHeroDeath() {
    _touchingHero.reset();
    // A splat disappears on respawn instead of being made ready again, so it skips the animator
    // and collider reset below.
    if (Type == Hazards::SPLAT) {
        gameObject().SetActive(false);
        return;
    }
    if (_animator) gameplay::AnimSetTrigger(_animator.get(), "reset");
    // Undoes DisableOnCollision, so the hazard can hurt again in the next life.
    if (auto* c = _collider.get()) c->set_enabled(true);
    gameObject().SetActive(true);
}

void HazardObject::Register() {
    engine::reflect::EnumNames::Register<Hazards>(
        {{"GENERIC", Hazards::GENERIC}, {"MOTH", Hazards::MOTH}, {"GIANT_MOTH", Hazards::GIANT_MOTH},
         {"SPLAT", Hazards::SPLAT}, {"GREEN_CLOUD", Hazards::GREEN_CLOUD}, {"ROBOT", Hazards::ROBOT},
         {"DUSKLET", Hazards::DUSKLET}, {"SPOUT", Hazards::SPOUT}, {"STORM_CLOUD", Hazards::STORM_CLOUD},
         {"ASTEROID", Hazards::ASTEROID}});
    engine::reflect::Type<HazardObject>("HazardObject")
        .Base<engine::Behaviour>()
        .Field("Type", &HazardObject::Type)
        .Field("DisableOnCollision", &HazardObject::DisableOnCollision)
        .Method("handleHeroDeath", &HazardObject::handleHeroDeath);
}
