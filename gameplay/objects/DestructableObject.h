#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::anim { class Animator; }

// An obstacle the powered wall-climbing hero smashes: intact it is solid and hides the
// coins among its direct children; destroyed it has no collider and shows them.
class DestructableObject final : public engine::Behaviour {
public:
    enum class ObjectTypes { BRICK = 0, METAL = 1, METAL_TWO = 2 };

    ObjectTypes Type = ObjectTypes::BRICK;
    engine::Ref<engine::anim::Animator> animator;  // optional; else the object's own animator

    void Start() override;
    void DestroyObject();

    static void Register();

private:
    void showCoins(bool on);
};
