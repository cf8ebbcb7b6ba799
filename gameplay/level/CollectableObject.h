#pragma once
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "gameplay/level/Collectables.h"

namespace engine::physics { class Collider2D; }

// A pick-up of the level. When the hero touches it, it reports its type on the event bus; the
// level controller and the hero carry out the effect. Reusable through Reset.
class CollectableObject : public engine::Behaviour {
public:
    Collectables Type = Collectables::COIN;
    bool Collected = false;
    std::shared_ptr<engine::assets::Prefab> hintTemplate;  // shown above a never-collected power
    engine::Ref<engine::Component> _animator;
    engine::Ref<engine::physics::Collider2D> _collider;
    engine::Vector3 _orgPosition;

    void Start() override;
    void OnTriggerEnter2D(engine::physics::Collider2D& other) override;

    void triggerCollectableAnimation();
    engine::Coroutine deactivate();
    // Makes the pick-up available again (endless modules reuse theirs).
    void Reset();

    static void Register();

private:
    void initialise();
    void takeParts();
};
