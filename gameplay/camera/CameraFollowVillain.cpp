/*
 * Drives a camera that takes its horizontal reference from the villain and its vertical one from
 * the hero, by handing a mixed point to the inherited destination(). Both figures are found by
 * tag, and the camera stays where it is until both exist.
 */
#include "gameplay/camera/CameraFollowVillain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"

using engine::Vector3;

void CameraFollowVillain::Awake() { setUpVillain(); }

void CameraFollowVillain::setUpVillain() {
    engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
    engine::GameObject* villain = engine::GameObject::FindWithTag("Villain");
    _hero = hero ? &hero->transform() : nullptr;
    _villain = villain ? &villain->transform() : nullptr;
    _followHorizontal = true;
    _followVertical = true;
}

void CameraFollowVillain::LateUpdate() {
    if (_hero && _villain) updatePosition();
}

void CameraFollowVillain::SetInitPosition() {
    // Retries the lookup for a figure missing at Awake, then takes one ordinary follow step.
    if (!_hero || !_villain) setUpVillain();
    if (_hero && _villain) updatePosition();
}

void CameraFollowVillain::updatePosition() {
    engine::Transform* hero = _hero.get();
    engine::Transform* villain = _villain.get();
    engine::render::Camera* cam = camera();
    if (!hero || !villain || !cam) return;
    const Vector3 h = hero->position();
    const Vector3 v = villain->position();
    const Vector3 s{v.x, hero->gameObject().activeInHierarchy() ? h.y : v.y, h.z};
    const Vector3 d = destination(*cam, s, 0.8f);
    // At 1/60 s the step covers 0.25 of the remaining way. From 1/15 s upwards the clamp gives 1,
    // so a slow frame lands on the goal instead of overshooting.
    const float w = engine::Mathf::Clamp01(static_cast<float>(engine::Time::deltaTime()) * 15);
    const Vector3 c = transform().position();
    transform().SetPosition(c + (d - c) * w);
}

void CameraFollowVillain::Register() {
    engine::reflect::Type<CameraFollowVillain>("CameraFollowVillain")
        .Base<CameraFollow>()
        .Method("SetInitPosition", &CameraFollowVillain::SetInitPosition)
        .Method("updatePosition", &CameraFollowVillain::updatePosition);
}
