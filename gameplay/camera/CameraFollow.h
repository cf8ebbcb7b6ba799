#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine { class Transform; }
namespace engine::render { class Camera; }

// Moves the level camera after the hero late in the frame: the hero is held at 10 % of the
// screen width from the left and at mid-height, and the camera never goes below world y 0.
// The switches start set and are only ever cleared (the level controller and the
// wall-climbing hero write them directly).
class CameraFollow : public engine::Behaviour {
public:
    float dampTime = 0.15f;  // s
    engine::Ref<engine::Transform> _target;
    engine::Vector3 velocity;
    bool _followHorizontal = false;
    bool _followVertical = false;

    void Awake() override;
    void LateUpdate() override;

    // Puts the camera at once where the follow rule wants it.
    void forceFocus();
    void StopFollowingHorizontal() { _followHorizontal = false; }
    void StopFollowingVertical() { _followVertical = false; }

    static void Register();

protected:
    // The creation step: the hero by its tag, both switches set.
    void setUp();
    // Where the camera must stand so that `followed` sits at viewport x `viewportX`.
    engine::Vector3 destination(const engine::render::Camera& cam, engine::Vector3 followed, float viewportX) const;
    engine::render::Camera* ownCamera() const;
};
