#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::physics { class Collider2D; }
namespace engine::render { class Renderer; }

// An object only there while the flying hero's power is on: invisible and intangible from
// its start until Activate.
class NightObject final : public engine::Behaviour {
public:
    engine::Ref<engine::render::Renderer> _renderer;
    engine::Ref<engine::physics::Collider2D> _collider;

    void Start() override;
    void Activate();
    void Deactivate();

    static void Register();

private:
    void show(bool on);
};
