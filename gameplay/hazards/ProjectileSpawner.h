#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/hazards/ObjectPool.h"

namespace engine::physics { class Collider2D; }

// While the hero is inside its zone, launches a pooled projectile from the right screen edge
// every `SpawnTime` seconds at the height of one of its children, picked at random.
class ProjectileSpawner : public engine::Behaviour {
public:
    float ProjectileSpeed = 10;
    float SpawnTime = 1;  // s
    int PoolCount = 10;
    std::vector<std::shared_ptr<engine::assets::Prefab>> PoolObjects;
    std::unique_ptr<ObjectPool> _pool;
    float _nextSpawn = 0;
    engine::Ref<engine::physics::Collider2D> _collider;
    bool _allowSpawns = false;
    engine::Ref<engine::physics::Collider2D> _hero;

    void SpawnProjectile();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider2D& other) override;
    void OnTriggerExit2D(engine::physics::Collider2D& other) override;

    static void Register();
};
