/*
 * Steers flying villains on each physics step: three ray probes pick a wanted vertical speed, the
 * velocity is blended towards it and handed to the body, and then the hold and the subclass hook
 * afterChase run. One subclass uses that hook to alternate two head objects on a timer.
 */
#include "gameplay/villains/FlyingVillain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/heroes/HeroController.h"

bool FlyingVillain::IsBottom() const {
    const engine::Vector3 p = transform().position();
    return RayHits({p.x, p.y - 1.3f}, {1, 0}, 15, layerMask);
}

bool FlyingVillain::IsTop() const {
    const engine::Vector3 p = transform().position();
    return RayHits({p.x, p.y + 1.3f}, {1, 0}, 15, layerMask);
}

bool FlyingVillain::IsGround() const {
    const engine::Vector3 p = transform().position();
    return RayHits({p.x - 0.6f, p.y - 1}, {0, -1}, 1, layerMask) || RayHits({p.x + 0.6f, p.y - 1}, {0, -1}, 1, layerMask);
}

void FlyingVillain::chase(HeroController& heroController, float dt) {
    _isBottom = IsBottom();
    _isTop = IsTop();
    _isGround = IsGround();
    float wanted = 0;
    // The low probe wins when both hit, so the villain climbs. With nothing ahead it sinks only
    // while above y = 1 and off the ground.
    if (_isBottom) wanted = 4;
    else if (_isTop) wanted = -_sinkSpeed;
    else if (transform().position().y > 1) wanted = _isGround ? 0 : -_sinkSpeed;
    _maxSpeed = heroController.CurrentMaxSpeed;
    _velocity.x = std::min(_velocity.x + _acceleration * dt, _maxSpeed);
    // The factor is clamped to 0..1, so a long step lands on the wanted speed without
    // overshooting. With a rate of 5 and a step of 0.02 s it is 0.1: from 0 towards 4 the speed
    // becomes 0.4, then 0.76.
    _velocity.y += (wanted - _velocity.y) * std::min(1.f, std::max(0.f, dt * _blendRate));
    _body->set_velocity(_velocity);
    hold(heroController, dt);
    afterChase(dt);
}

void VillainGizmund::placed() {
    _time = 5;
    if (auto* h = head1.get()) h->SetActive(true);
    if (auto* h = head2.get()) h->SetActive(false);
}

void VillainGizmund::afterChase(float dt) {
    _time -= dt;
    if (_time > 0) return;
    auto* h1 = head1.get();
    auto* h2 = head2.get();
    const bool firstShown = h1 && h1->activeSelf();
    if (h1) h1->SetActive(!firstShown);
    if (h2) h2->SetActive(firstShown);
    // firstShown is the state before the swap, so head2 now stays for 0.5 to 1 s, or head1 for 2
    // to 4 s.
    _time = firstShown ? engine::Random::Range(0.5f, 1.f) : engine::Random::Range(2.f, 4.f);
}

namespace {
template <class T>
void FlyerFields(engine::reflect::Type<T>& t) {
    t.template Base<engine::Behaviour>()
        .Field("_maxSpeed", &T::_maxSpeed)
        .Field("_acceleration", &T::_acceleration)
        .Field("layerMask", &T::layerMask)
        .Field("_distanceTime", &T::_distanceTime);
}
} // namespace

void VillainNyxa::Register() {
    engine::reflect::Type<VillainNyxa> t("VillainNyxa");
    FlyerFields(t);
}

void VillainGizmund::Register() {
    engine::reflect::Type<VillainGizmund> t("VillainGizmund");
    FlyerFields(t);
    t.Field("head1", &VillainGizmund::head1).Field("head2", &VillainGizmund::head2);
}
