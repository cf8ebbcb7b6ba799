/*
 * Sets the sprite of the renderer on the same object from the selected character, read once at the
 * start, so a later change of selection has no effect here. Without a renderer nothing happens.
 */
#include "gameplay/heroes/CharacterCostumeChanger.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Type.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameManager.h"

void CharacterCostumeChanger::Start() {
    auto* sr = gameObject().GetComponent<engine::render::SpriteRenderer>();
    if (!sr) return;
    switch (GameManager::userSelectedCharacter) {
    case GameCharacter::SWIFTAIL: sr->sprite = costumeSwiftail; break;
    case GameCharacter::SKYWYN: sr->sprite = costumeSkywyn; break;
    case GameCharacter::GRAPPO: sr->sprite = costumeGrappo; break;
    // Other characters keep the sprite the renderer already has.
    default: break;
    }
}

void CharacterCostumeChanger::Register() {
    engine::reflect::Type<CharacterCostumeChanger>("CharacterCostumeChanger")
        .Base<engine::Behaviour>()
        .Field("costumeSwiftail", &CharacterCostumeChanger::costumeSwiftail)
        .Field("costumeSkywyn", &CharacterCostumeChanger::costumeSkywyn)
        .Field("costumeGrappo", &CharacterCostumeChanger::costumeGrappo);
}
