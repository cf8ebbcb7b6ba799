#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine { class Transform; }

// Slides its child layers by up to MaxOffset / (child's local z) once over the level, from
// the camera's start to the stage-end sensor: deeper layers move less.
class BackgroundParallaxGrapplo final : public engine::Behaviour {
public:
    float MaxOffset = 1;
    float _totalDistance = 0;
    float _startPosition = 0;
    float _endPosition = 0;
    float _currentOffset = 0;
    std::vector<float> _startPositions;
    engine::Ref<engine::Transform> _camera;

    void Start() override;
    void Update() override;

    static void Register();

private:
    bool _ready = false;
    bool _loggedLength = false;
    bool _loggedDepth = false;
};
