#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine { class Transform; }

// Rides with the main camera: at start the object becomes the camera's child, keeping its
// world position.
class BackgroundCameraChase final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _target;

    void Start() override;

    static void Register();
};
