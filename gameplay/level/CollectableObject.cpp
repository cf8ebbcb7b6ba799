/*
 * Takes a pick-up from its first set-up through collection to reuse. Start or an early trigger
 * initialises it, the hero's touch raises the event for its type and marks it Collected, and Reset
 * restores it. A filled _collider doubles as the sign that set-up has been done. Coins are counted
 * as offered at set-up and again at each Reset.
 */
#include "gameplay/level/CollectableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Type.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/progress/DataManager.h"

namespace {

// These powers get a hint until their first pick-up is recorded; POWER_UP is not among them.
bool IsOverlayPower(Collectables t) {
    return t == Collectables::SHIELD || t == Collectables::MULTIPLIER_2 || t == Collectables::MULTIPLIER_4 ||
           t == Collectables::MAGNET;
}

GameEvent EventOf(Collectables t) {
    switch (t) {
    case Collectables::COIN: return GameEvent::COIN_COLLECTED;
    case Collectables::POWER_UP: return GameEvent::POWERUP_COLLECTED;
    case Collectables::HEALTH: return GameEvent::HEALTH_COLLECTED;
    case Collectables::BONUS: return GameEvent::BONUS_COLLECTED;
    case Collectables::SHIELD: return GameEvent::SHIELD_COLLECTED;
    case Collectables::MULTIPLIER_2: return GameEvent::MULTIPLIER_X2_COLLECTED;
    case Collectables::MULTIPLIER_4: return GameEvent::MULTIPLIER_X4_COLLECTED;
    case Collectables::MAGNET: return GameEvent::MAGNET_COLLECTED;
    }
    return GameEvent::CHECKPOINT;  // raises nothing
}

} // namespace

void CollectableObject::Start() {
    // An earlier trigger or Reset may have done the set-up already; repeating it would count a
    // coin twice.
    if (!_collider) initialise();
}

void CollectableObject::takeParts() {
    _animator = gameplay::FindAnimator(gameObject(), false);
    _collider = gameObject().GetComponent<engine::physics::Collider2D>();
    _orgPosition = transform().localPosition();
}

void CollectableObject::initialise() {
    takeParts();
    if (Type == Collectables::COIN) ++CoinManager::COINS_REGISTERED;
    if (IsOverlayPower(Type) && hintTemplate && !DataManager::LDC().HasCollectedPickUp(Type)) {
        engine::Transform* parent = transform().parent();
        // The hint becomes a sibling under the same parent, so the pick-up's local position
        // applies to it directly, 3 units higher. It is not a child, so hiding the pick-up does
        // not hide it.
        if (engine::GameObject* hint = engine::scene::Instantiate(*hintTemplate, parent)) {
            engine::Vector3 p = transform().localPosition();
            p.y += 3;
            hint->transform().SetLocalPosition(p);
        }
    }
}

void CollectableObject::OnTriggerEnter2D(engine::physics::Collider2D& other) {
    if (!_collider) initialise();
    // Collected keeps a further contact from raising the event twice.
    if (Collected || !other.CompareTag("Hero")) return;
    switch (Type) {
    case Collectables::COIN:
    case Collectables::POWER_UP:
    case Collectables::BONUS:
        triggerCollectableAnimation();
        EventManager::TriggerEvent(EventOf(Type));
        break;
    case Collectables::HEALTH:
        gameObject().SetActive(false);
        EventManager::TriggerEvent(GameEvent::HEALTH_COLLECTED);
        break;
    case Collectables::SHIELD:
    case Collectables::MULTIPLIER_2:
    case Collectables::MULTIPLIER_4:
    case Collectables::MAGNET:
        gameObject().SetActive(false);
        EventManager::TriggerEvent(EventOf(Type));
        // Recorded and saved at once, so later set-ups of this type create no hint.
        DataManager::LDC().SetCollectedPickup(Type);
        DataManager::saveLevelDataCollection();
        break;
    }
    if (auto* c = _collider.get()) c->set_enabled(false);
    // The magnet reads this flag too and drops the item in its next physics step.
    Collected = true;
}

void CollectableObject::triggerCollectableAnimation() {
    auto* c = _collider.get();
    if (!c) return;
    c->set_enabled(false);
    // Without an animator there is nothing to wait for, so the pick-up vanishes at once. Otherwise
    // it stays active, with its collider off, for the half second that deactivate waits.
    if (!_animator) {
        gameObject().SetActive(false);
        return;
    }
    StartCoroutine(deactivate());
    transform().Rotate(static_cast<float>(engine::Random::Range(0, 360)));
    gameplay::AnimSetTrigger(_animator.get(), "collect");
}

engine::Coroutine CollectableObject::deactivate() {
    co_await engine::WaitForSeconds(0.5);
    gameObject().SetActive(false);
}

void CollectableObject::Reset() {
    gameObject().SetActive(true);
    // Calls takeParts and not initialise, which would count a coin that the last line of this
    // method counts as well.
    if (!_collider) takeParts();
    if (auto* c = _collider.get()) c->set_enabled(true);
    Collected = false;
    transform().SetLocalEulerAngles({});
    // The magnet may have dragged the pick-up away, and the collect animation turned it, so both
    // are put back.
    transform().SetLocalPosition(_orgPosition);
    if (Type == Collectables::COIN) ++CoinManager::COINS_REGISTERED;
}

void CollectableObject::Register() {
    std::vector<std::pair<std::string, Collectables>> names;
    // The index in the name table is taken as the enum value, so the table must keep the enum's
    // order: index 3 gives BONUS.
    for (size_t i = 0; i < COLLECTABLES_NAMES.size(); ++i)
        names.emplace_back(std::string(COLLECTABLES_NAMES[i]), static_cast<Collectables>(i));
    engine::reflect::EnumNames::Register<Collectables>(std::move(names));
    engine::reflect::Type<CollectableObject>("CollectableObject")
        .Base<engine::Behaviour>()
        .Field("Type", &CollectableObject::Type)
        .Field("Collected", &CollectableObject::Collected)
        .Field("hintTemplate", &CollectableObject::hintTemplate)
        .Method("triggerCollectableAnimation", &CollectableObject::triggerCollectableAnimation)
        .Method("deactivate", &CollectableObject::deactivate)
        .Method("Reset", &CollectableObject::Reset);
}
