/*
 * Turns one finger's successive positions into movement, age, velocity and the object underneath.
 * The constructor runs the first update, and each later UpdateTracker call refreshes the state and
 * probes the cameras again. Velocity takes a separate path: SetNewVelocityData stores samples, and
 * the calculation sets the oldest one against the current _position.
 */
#include "framework/InputTracker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace Scaffolding {

InputTracker::InputTracker(int id, engine::Vector3 position, CameraList hitCameras)
    : _fingerId(id), _startPosition(position), _position(position), _hitCameras(std::move(hitCameras)) {
    StartTracking();
    UpdateTracker(position);
    // Must follow the first update, which fills _hitObject; taken earlier, it would record nothing
    // under the finger.
    _hitObjectOnDown = _hitObject;
}

void InputTracker::UpdateTracker(engine::Vector3 position) {
    _alive = true;
    // Needs the old _position, so it has to come before the next line overwrites it.
    _deltaPosition = {position.x - _position.x, position.y - _position.y, -_position.z};
    _position = position;
    _timeAlive += engine::Time::deltaTime();
    UpdateHitObject();
}

void InputTracker::UpdateHitObject() {
    for (const auto& ref : _hitCameras) {
        engine::render::Camera* camera = ref.get();
        if (!camera) continue;
        // The engine has no 3D colliders, so the 3D ray through the point never hits; the 2D
        // probe at the world point under the finger decides.
        const engine::Vector3 world = camera->ScreenToWorldPoint(_position);
        const engine::physics::RaycastHit2D hit = engine::physics::Physics2D::Raycast({world.x, world.y}, {0, 0});
        // A miss writes null, so a later camera can clear an earlier one's hit.
        _hitObject = hit.collider ? &hit.collider->gameObject() : nullptr;
    }
}

bool InputTracker::Clicked() const { return _hitObject.get() == _hitObjectOnDown.get(); }

bool InputTracker::HitSceneObject(const engine::GameObject* object) const {
    const engine::GameObject* hit = _hitObject.get();
    // With nothing under the finger this is false even for a null object, unlike Clicked.
    return hit && hit == object;
}

void InputTracker::SetNewVelocityData(float time, engine::Vector3 position) {
    if (!_recordedTime) {
        _recordedTime.emplace();
        _recordedPositions.emplace();
    }
    _recordedTime->push_back(time);
    _recordedPositions->push_back(position);
    // The eleventh sample pushes out the first, so front() is the oldest of at most ten.
    if (_recordedTime->size() > kMaxSamples) _recordedTime->erase(_recordedTime->begin());
    if (_recordedPositions->size() > kMaxSamples) _recordedPositions->erase(_recordedPositions->begin());
    CalculateVelocity();
}

void InputTracker::CalculateVelocity() {
    if (!_recordedTime || _recordedTime->empty()) return;
    const float elapsed = engine::Time::realtimeSinceStartup() - _recordedTime->front();
    // A sample taken this instant gives no time to divide by; the last velocity stands.
    if (!(elapsed > 0)) return;
    const engine::Vector3 oldest = _recordedPositions->front();
    _velocity = {(oldest.x - _position.x) / elapsed, (oldest.y - _position.y) / elapsed};
}

} // namespace Scaffolding
