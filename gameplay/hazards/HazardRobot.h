#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "gameplay/EventManager.h"

namespace engine { class GameObject; class Transform; }
namespace engine::render { class LineRenderer; }

// A robot whose body rises out of its base and sinks back on a sine wave while the hero is
// near. The zone latches: once entered it stays on until the hero has passed its right end.
class HazardRobot : public engine::Behaviour {
public:
    float maxRaiseHeight = 2.5f;  // world units
    float raiseSpeed = 5;         // radians per second
    float triggerWidth = 20;      // 0: always active
    engine::Ref<engine::GameObject> bodyBase;
    engine::Ref<engine::GameObject> bodyFeet;
    engine::Ref<engine::render::LineRenderer> bodyLegs;
    bool _isActive = false;
    float _basePosition = 0;
    engine::Vector3 _startPosition;
    float _activeTime = 0;
    float _previousY = 0;
    engine::Ref<engine::Transform> hero;
    engine::Ref<engine::Component> _animator;
    bool wasActivated = false;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void handleHeroDeath();

    static void Register();

private:
    void drawLegs();

    EventManager::HeroSpawnedHandler::Scoped _respawn;  // while enabled
};
