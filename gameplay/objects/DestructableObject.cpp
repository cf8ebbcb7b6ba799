/*
 * Switches an obstacle from intact to smashed. Start hides the coins; DestroyObject removes the
 * collision, reveals the coins, plays a sound by material and triggers the animation. The object
 * itself stays active, so its child coins can appear.
 */
#include "gameplay/objects/DestructableObject.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/level/GameplayBridge.h"

void DestructableObject::Start() { showCoins(false); }

void DestructableObject::showCoins(bool on) {
    // Works on its own copy of the child list, and only direct children tagged Coin are switched.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children)
        if (child->gameObject().CompareTag("Coin")) child->gameObject().SetActive(on);
}

void DestructableObject::DestroyObject() {
    if (auto* collider = gameObject().GetComponent<engine::physics::Collider2D>()) collider->set_enabled(false);
    showCoins(true);
    // Both metal types share one sound.
    gameplay::PlaySound(Type == ObjectTypes::BRICK ? "Grapplo_destruct_brick" : "Grapplo_destruct_metal", 0.5f);
    engine::Component* anim = animator.get();  // Animator is a Component
    // The assigned animator wins; the fallback looks at this object only, not its children. With
    // neither, the trigger is skipped.
    if (!anim) anim = gameplay::FindAnimator(gameObject(), false);
    gameplay::AnimSetTrigger(anim, "destroy");
}

void DestructableObject::Register() {
    engine::reflect::EnumNames::Register<ObjectTypes>({{"BRICK", ObjectTypes::BRICK},
                                                       {"METAL", ObjectTypes::METAL},
                                                       {"METAL_TWO", ObjectTypes::METAL_TWO}});
    engine::reflect::Type<DestructableObject>("DestructableObject")
        .Base<engine::Behaviour>()
        .Field("Type", &DestructableObject::Type)
        .Field("animator", &DestructableObject::animator)
        .Method("DestroyObject", &DestructableObject::DestroyObject);
}
