/*
 * Moves a robot's body up and down on a sine wave while it is active and keeps a two-point line
 * drawn between feet and body. Start records the rest position that both Update and the respawn
 * handler build on, so it must run before either moves the body. Update first moves the body, then
 * decides from the hero's horizontal distance whether the robot is active, so a change of state
 * shows one frame later.
 */
#include "gameplay/hazards/HazardRobot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/GameplayBridge.h"

void HazardRobot::Start() {
    wasActivated = false;
    _activeTime = 0;
    _isActive = triggerWidth == 0;
    if (auto* b = bodyBase.get()) {
        _startPosition = b->transform().localPosition();
        _basePosition = _previousY = _startPosition.y;
    }
    _animator = gameplay::FindAnimator(gameObject());
    // With triggerWidth 0 the zone test never runs, so the hero is not looked up.
    if (triggerWidth > 0)
        if (auto* h = engine::GameObject::FindWithTag("Hero")) hero = &h->transform();
    if (auto* legs = bodyLegs.get()) legs->set_sortingLayerName("Decorations");
}

void HazardRobot::OnEnable() {
    _respawn = {EventManager::OnHeroRespawn, [this] { handleHeroDeath(); }};
}

void HazardRobot::OnDisable() { _respawn.Reset(); }

void HazardRobot::drawLegs() {
    auto* legs = bodyLegs.get();
    if (!legs) return;
    legs->set_sortingLayerName("Decorations");
    // SetPosition below writes indices 0 and 1, so the line needs at least two points first.
    if (legs->positionCount() < 2) legs->positions.resize(2);
    if (auto* f = bodyFeet.get()) legs->SetPosition(0, f->transform().localPosition());
    if (auto* b = bodyBase.get()) legs->SetPosition(1, b->transform().localPosition());
}

void HazardRobot::Update() {
    auto* body = bodyBase.get();
    if (_isActive && body) {
        _activeTime += engine::Time::deltaTime() * raiseSpeed;
        // (sin + 1) / 2 runs from 0 to 1, so with maxRaiseHeight 2.5 the body stays between its
        // base height and 2.5 above it; x and z keep their start values.
        body->transform().SetLocalPosition(
            {_startPosition.x, _basePosition + maxRaiseHeight * (std::sin(_activeTime) + 1) / 2, _startPosition.z});
        drawLegs();
    }
    if (triggerWidth > 0 && hero) {
        const float d = transform().position().x - hero->position().x;
        const float h = triggerWidth / 2;
        // With triggerWidth 20 the half width is 10. A hero at d = 9 switches the robot on; d is
        // negative once the hero is to the right, so it switches off at d = -11 but not at d = 11.
        if (!wasActivated) {
            _isActive = std::fabs(d) < h;
            if (std::fabs(d) < h) wasActivated = true;
        } else if (d < 0 && std::fabs(d) > h) {
            wasActivated = false;
            _isActive = false;
        }
    }
    if (!body) return;
    const float y = body->transform().localPosition().y;
    // Compares with last frame's height and writes the flag only when it has to change. Equal
    // heights touch nothing, so a resting body keeps its last value.
    if (y < _previousY && !gameplay::AnimGetBool(_animator.get(), "IsRaising"))
        gameplay::AnimSetBool(_animator.get(), "IsRaising", true);
    else if (y > _previousY && gameplay::AnimGetBool(_animator.get(), "IsRaising"))
        gameplay::AnimSetBool(_animator.get(), "IsRaising", false);
    _previousY = y;
}

void HazardRobot::handleHeroDeath() {
    _activeTime = 0;
    if (auto* b = bodyBase.get()) b->transform().SetLocalPosition({_startPosition.x, _basePosition, _startPosition.z});
    drawLegs();
    wasActivated = false;
    _isActive = false;
}

void HazardRobot::Register() {
    engine::reflect::Type<HazardRobot>("HazardRobot")
        .Base<engine::Behaviour>()
        .Field("maxRaiseHeight", &HazardRobot::maxRaiseHeight)
        .Field("raiseSpeed", &HazardRobot::raiseSpeed)
        .Field("triggerWidth", &HazardRobot::triggerWidth)
        .Field("bodyBase", &HazardRobot::bodyBase)
        .Field("bodyFeet", &HazardRobot::bodyFeet)
        .Field("bodyLegs", &HazardRobot::bodyLegs)
        .Method("handleHeroDeath", &HazardRobot::handleHeroDeath);
}
