/*
 * Finds the hero once at Start and compares x positions at every update, switching the sign's
 * object off when the hero is further right.
 */
#include "gameplay/objects/TutorialObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"

void TutorialObject::Start() {
    engine::GameObject* hero = engine::GameObject::FindWithTag("Hero");
    _hero = hero ? &hero->transform() : nullptr;
}

void TutorialObject::Update() {
    engine::Transform* hero = _hero.get();
    // Strictly greater: at equal x the sign stays.
    if (hero && hero->position().x > transform().position().x) gameObject().SetActive(false);
}

void TutorialObject::Register() {
    engine::reflect::Type<TutorialObject>("TutorialObject").Base<engine::Behaviour>();
}
