#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine { class Transform; }

// A tutorial sign: gone for good once the hero's x has passed its own.
class TutorialObject final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _hero;

    void Start() override;
    void Update() override;

    static void Register();
};
