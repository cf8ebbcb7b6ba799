#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace render { class Camera; }
}

namespace Scaffolding {

// Follows one finger: where it went down, where it is, how far it moved since the last
// update, how fast it moves, how long it has been down and which object lies under it.
// Positions are screen pixels (z normally 0).
class InputTracker {
public:
    using CameraList = std::vector<engine::Ref<engine::render::Camera>>;

    InputTracker(int id, engine::Vector3 position, CameraList hitCameras);
    virtual ~InputTracker() = default;

    // Empty hooks for subclasses.
    virtual void StartTracking() {}
    virtual void StopTracking() {}

    void UpdateTracker(engine::Vector3 position);
    // The object under the finger: every camera of the list looks in turn and the last one
    // decides; an empty list keeps the object found before.
    void UpdateHitObject();
    // Whether the finger is over the object it went down on (also when both are none).
    bool Clicked() const;
    bool HitSceneObject(const engine::GameObject* object) const;
    // Keeps the last 10 samples (real time in seconds, screen position).
    void SetNewVelocityData(float time, engine::Vector3 position);
    void CalculateVelocity();
    void KillTracker() { _alive = false; }

    int FingerId() const { return _fingerId; }
    bool Alive() const { return _alive; }
    engine::Vector3 Position() const { return _position; }
    engine::Vector3 StartPosition() const { return _startPosition; }
    engine::Vector3 DeltaPosition() const { return _deltaPosition; }
    engine::Vector2 Velocity() const { return _velocity; }
    engine::GameObject* HitObject() const { return _hitObject.get(); }
    float TimeAlive() const { return _timeAlive; }
    const CameraList& HitCamera() const { return _hitCameras; }
    void SetHitCamera(CameraList cameras) { _hitCameras = std::move(cameras); }

    static constexpr std::size_t kMaxSamples = 10;
    std::size_t SampleCount() const { return _recordedTime ? _recordedTime->size() : 0; }

private:
    std::optional<std::vector<float>> _recordedTime;  // made with the first sample
    std::optional<std::vector<engine::Vector3>> _recordedPositions;
    int _fingerId = 0;
    bool _alive = false;
    engine::Vector3 _startPosition, _position, _deltaPosition;
    engine::Vector2 _velocity;
    engine::Ref<engine::GameObject> _hitObject;
    CameraList _hitCameras;
    engine::Ref<engine::GameObject> _hitObjectOnDown;
    float _timeAlive = 0;
};

} // namespace Scaffolding

namespace Brackenfold {

// A file browser for saves that this platform has no use for; both operations do nothing.
class SaveFileBrowser {
public:
    void OpenBrowser() {}
    void CloseBrowser() {}
};

} // namespace Brackenfold
