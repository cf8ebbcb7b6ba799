/*
 * Finds pick-ups near the hero in Update and pulls them in FixedUpdate. The two share
 * _collectablesAttracting: once caught, a pick-up stays in it even outside the radius, until it is
 * collected, inactive or gone. Super mode swaps the active radius and strength and narrows the
 * search to coins.
 */
#include "gameplay/level/CollectableMagnet.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/heroes/HeroController.h"
#include "gameplay/level/CollectableObject.h"

void CollectableMagnet::Start() {
    _collectablesAttracting.clear();
    _collectablesGarbage.clear();
    _hero = engine::GameObject::FindObjectOfType<HeroController>();
    // Also sets the normal radius and strength. Both active values are 0 until then, and
    // FixedUpdate divides by the radius.
    deactivateSuperMode();
}

void CollectableMagnet::activateSuperMode(engine::GameObject* watchOverlay) {
    _watchOverlay = watchOverlay;
    IsSuperMode = true;
    _activeRadius = MagnetRadiusSuper;
    _activeStrength = MagnetStrengthSuper;
}

void CollectableMagnet::deactivateSuperMode() {
    _watchOverlay.reset();
    IsSuperMode = false;
    _activeRadius = MagnetRadius;
    _activeStrength = MagnetStrength;
}

void CollectableMagnet::Update() {
    // The end of super mode is polled here, before the search, so this frame already searches with
    // the normal radius.
    if (_watchOverlay && !_watchOverlay->activeInHierarchy()) deactivateSuperMode();
    const engine::Vector3 p = transform().position();
    _collectablesInMagnet = engine::physics::Physics2D::OverlapCircleAll(
        {p.x, p.y}, _activeRadius, static_cast<std::uint32_t>(MagnetLayerMask));
    for (auto* collider : _collectablesInMagnet) {
        auto* item = collider->gameObject().GetComponent<CollectableObject>();
        if (!item) continue;  // the mask caught something that is no pick-up
        // Filters new catches only; other pick-ups already being pulled when super mode starts
        // keep coming.
        if (IsSuperMode && item->Type != Collectables::COIN) continue;
        // The same collider is found again every frame while in range. A second entry would move
        // the item twice per physics step.
        if (std::find(_collectablesAttracting.begin(), _collectablesAttracting.end(), item) !=
            _collectablesAttracting.end())
            continue;
        _collectablesAttracting.emplace_back(item);
    }
    _collectablesInMagnet.clear();
}

void CollectableMagnet::FixedUpdate() {
    _collectablesGarbage.clear();
    const engine::Vector3 magnet = transform().position();
    const float heroSpeed = _hero && _hero->body() ? _hero->body()->velocity().x : 0.f;
    const float step = engine::Time::fixedDeltaTime();
    for (auto& ref : _collectablesAttracting) {
        CollectableObject* item = ref.get();
        if (!item || !item->gameObject().activeInHierarchy() || item->Collected) {
            // Set aside rather than erased here, since erasing from the vector would invalidate
            // the running loop.
            _collectablesGarbage.push_back(ref);
            continue;
        }
        engine::Transform& t = item->transform();
        const engine::Vector3 pos = t.position();
        const float d = engine::Vector3::Distance(magnet, pos);
        // The pull grows with distance up to the full strength at the rim, but is at least 2
        // units/s faster than the hero so that the item catches up. With radius 1.5, strength 16
        // and distance 0.75 the pull is 8; a hero running at 10 raises it to 12.
        const float speed = std::max(heroSpeed + 2, _activeStrength * std::min(d / _activeRadius, 1.f));
        const engine::Vector2 target{magnet.x + 0.75f, magnet.y};
        const engine::Vector2 moved = engine::Vector2::MoveTowards({pos.x, pos.y}, target, speed * step);
        t.SetPosition({moved.x, moved.y, 0});
    }
    for (auto& g : _collectablesGarbage) {
        auto it = std::find(_collectablesAttracting.begin(), _collectablesAttracting.end(), g);
        if (it != _collectablesAttracting.end()) _collectablesAttracting.erase(it);
    }
}

void CollectableMagnet::Register() {
    engine::reflect::Type<CollectableMagnet>("CollectableMagnet")
        .Base<engine::Behaviour>()
        .Field("MagnetRadius", &CollectableMagnet::MagnetRadius)
        .Field("MagnetStrength", &CollectableMagnet::MagnetStrength)
        .Field("MagnetLayerMask", &CollectableMagnet::MagnetLayerMask)
        .Field("MagnetRadiusSuper", &CollectableMagnet::MagnetRadiusSuper)
        .Field("MagnetStrengthSuper", &CollectableMagnet::MagnetStrengthSuper);
}
