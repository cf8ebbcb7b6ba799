#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine { class GameObject; }
namespace engine::physics { class Collider2D; }
class CollectableObject;
class HeroController;

// On the hero: catches pick-ups within a radius each frame and pulls them, in the physics
// step, to a point just ahead of the hero. Super mode (the magnet power) catches coins only,
// from farther away, for as long as the watched overlay is active.
class CollectableMagnet : public engine::Behaviour {
public:
    float MagnetRadius = 1.5f;
    float MagnetStrength = 16;  // top pulling speed, units/s
    int MagnetLayerMask = 0;
    float MagnetRadiusSuper = 5;
    float MagnetStrengthSuper = 16;
    bool IsSuperMode = false;
    float _activeRadius = 0;
    float _activeStrength = 0;
    std::vector<engine::physics::Collider2D*> _collectablesInMagnet;  // this frame's search only
    std::vector<engine::Ref<CollectableObject>> _collectablesAttracting;
    std::vector<engine::Ref<CollectableObject>> _collectablesGarbage;
    engine::Ref<HeroController> _hero;
    engine::Ref<engine::GameObject> _watchOverlay;

    void activateSuperMode(engine::GameObject* watchOverlay);
    void deactivateSuperMode();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    static void Register();
};
