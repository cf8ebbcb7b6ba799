#pragma once
#include "gameplay/camera/CameraFollow.h"

// The endless-level camera: keeps the villain at 80 % of the screen width while following
// the hero's height (the villain's when the hero is inactive), with a fast fixed-rate lerp.
class CameraFollowVillain final : public CameraFollow {
public:
    engine::Ref<engine::Transform> _villain;
    engine::Ref<engine::Transform> _hero;

    engine::render::Camera* camera() const { return ownCamera(); }

    void Awake() override;
    void LateUpdate() override;

    void SetInitPosition();
    void updatePosition();

    static void Register();

private:
    // The creation step: the hero and the villain by their tags, both switches set.
    void setUpVillain();
};
