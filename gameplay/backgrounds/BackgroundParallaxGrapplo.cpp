/*
 * Slides layers according to how far the camera has come through the level. Start records the
 * camera's start, the distance to the sensor and each child's local x; Update turns the camera's
 * present position into a fraction and works out each child's x afresh from the recorded one.
 * Nothing accumulates between frames, so moving back restores the earlier picture exactly.
 */
#include "gameplay/backgrounds/BackgroundParallaxGrapplo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"
#include "gameplay/backgrounds/BackgroundSprites.h"

void BackgroundParallaxGrapplo::Start() {
    auto* cam = engine::render::Camera::main();
    engine::GameObject* sensor = engine::GameObject::FindWithTag("StageEndSensor");
    if (!cam || !sensor) {
        engine::Log::Error("BackgroundParallaxGrapplo: " + name() + " needs a main camera and a StageEndSensor");
        return;
    }
    _camera = &cam->transform();
    _startPosition = cam->transform().position().x;
    _endPosition = sensor->transform().position().x;
    _totalDistance = _endPosition - _startPosition;
    // Entries pair with children by index, so children must not be reordered after Start.
    _startPositions.clear();
    for (engine::Transform* child : transform().children()) _startPositions.push_back(child->localPosition().x);
    _ready = true;
}

void BackgroundParallaxGrapplo::Update() {
    engine::Transform* cam = _camera.get();
    if (!_ready || !cam) return;
    // A level of no length has nothing to slide over.
    float f = 0;
    // The clamp holds the layers still before the start and past the end. With a start of 0, an
    // end of 200 and the camera at 50, f is 0.25.
    if (_totalDistance != 0) f = engine::Mathf::Clamp01((cam->position().x - _startPosition) / _totalDistance);
    else if (!_loggedLength) {
        _loggedLength = true;
        engine::Log::Error("BackgroundParallaxGrapplo: " + name() + " starts at the stage end; the layers stay");
    }
    _currentOffset = MaxOffset * f;
    const auto& children = transform().children();
    // The second bound leaves children added after Start untouched, as they have no recorded
    // position.
    for (size_t i = 0; i < children.size() && i < _startPositions.size(); ++i) {
        engine::Transform* child = children[i];
        engine::Vector3 p = child->localPosition();
        // A layer at depth 0 would slide without bound; it stays at its start.
        if (p.z == 0) {
            if (!_loggedDepth) engine::Log::Error("BackgroundParallaxGrapplo: layer " + child->gameObject().name() +
                                 " of " + name() + " is at z 0 and does not slide");
            _loggedDepth = true;
            p.x = _startPositions[i];
        } else {
            // With MaxOffset 10 and f 0.25 the offset is 2.5, so a layer at z 5 shifts left by 0.5
            // and one at z 10 by 0.25. A negative z shifts right.
            p.x = _startPositions[i] - _currentOffset / p.z;
        }
        child->SetLocalPosition(p);
    }
}

void BackgroundParallaxGrapplo::Register() {
    engine::reflect::Type<BackgroundParallaxGrapplo>("BackgroundParallaxGrapplo")
        .Base<engine::Behaviour>()
        .Field("MaxOffset", &BackgroundParallaxGrapplo::MaxOffset);
}
