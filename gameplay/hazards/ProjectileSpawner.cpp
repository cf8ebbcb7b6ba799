/*
 * Launches pooled projectiles on a timer while the hero overlaps the spawner's collider. Trigger
 * entries and exits open and close the zone through _allowSpawns, and Update checks the overlap
 * again by bounding boxes. The pool is built in Start, after Awake has set up the zone state, so
 * SpawnProjectile has to cope with there being no pool yet.
 */
#include "gameplay/hazards/ProjectileSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Type.h"
#include "gameplay/hazards/ProjectileObject.h"
#include "gameplay/level/GameplayBridge.h"

// At creation rather than at the start: the first physics step (and a trigger entry of a
// hero already inside) comes before the first start.
void ProjectileSpawner::Awake() {
    _nextSpawn = SpawnTime;
    _collider = gameObject().GetComponent<engine::physics::Collider2D>();
    _allowSpawns = false;
}

// The null parent keeps the instances from becoming children of this object, whose children serve
// as the spawn heights.
void ProjectileSpawner::Start() { _pool = std::make_unique<ObjectPool>(PoolObjects, PoolCount, nullptr); }

void ProjectileSpawner::OnTriggerEnter2D(engine::physics::Collider2D& other) {
    if (!other.gameObject().CompareTag("Hero")) return;
    _hero = &other;
    _allowSpawns = true;
    // The first launch comes a full SpawnTime after the entry; a further entry by a hero collider
    // restarts the wait.
    _nextSpawn = SpawnTime;
}

void ProjectileSpawner::OnTriggerExit2D(engine::physics::Collider2D& other) {
    if (!other.gameObject().CompareTag("Hero")) return;
    _hero.reset();
    _allowSpawns = false;
}

void ProjectileSpawner::Update() {
    if (!_allowSpawns) return;
    auto* own = _collider.get();
    auto* hero = _hero.get();
    if (!own || !hero || !own->bounds().Intersects(hero->bounds())) _allowSpawns = false;
    _nextSpawn -= engine::Time::deltaTime();
    // The overshoot is dropped, not carried over: with SpawnTime 1 and frames of 0.3 s the timer
    // reads 0.7, 0.4, 0.1, -0.2, so a launch comes every 1.2 s.
    if (_nextSpawn < 0) {
        SpawnProjectile();
        _nextSpawn = SpawnTime;
    }
    // Comes after the launch, so a projectile launched in the frame where the overlap test fails
    // is put away again at once.
    if (!_allowSpawns && _pool)
        for (auto& ref : _pool->GetPooledObjects())
            if (auto* go = ref.get(); go && go->activeSelf()) go->SetActive(false);
}

void ProjectileSpawner::SpawnProjectile() {
    // Without children there is no index to draw below, so this is checked before an instance is
    // taken from the pool.
    if (transform().childCount() == 0) {
        engine::Log::Warning("ProjectileSpawner: " + name() + " has no spawn heights; no projectile");
        return;
    }
    engine::GameObject* go = _pool ? _pool->GetPooledObject() : nullptr;
    if (!go) {
        engine::Log::Warning("ProjectileSpawner: " + name() + " has no projectile to launch");
        return;
    }
    auto* projectile = go->GetComponent<ProjectileObject>();
    if (!projectile) {
        engine::Log::Warning("ProjectileSpawner: " + name() + " template '" + go->name() +
                             "' has no ProjectileObject; no projectile");
        return;
    }
    projectile->Speed = ProjectileSpeed;
    engine::Transform* child = transform().GetChild(engine::Random::Range(0, transform().childCount()));
    const engine::Vector3 c = child->position();
    go->transform().SetPosition({gameplay::ViewportToWorld({1, 0, 0}).x, c.y, c.z});
    // Activation comes last because the projectile's OnEnable copies the position set above.
    // Viewport x = 1 is the right edge of the view; height and depth come from the child.
    go->SetActive(true);
}

void ProjectileSpawner::Register() {
    engine::reflect::Type<ProjectileSpawner>("ProjectileSpawner")
        .Base<engine::Behaviour>()
        .Field("ProjectileSpeed", &ProjectileSpawner::ProjectileSpeed)
        .Field("SpawnTime", &ProjectileSpawner::SpawnTime)
        .Field("PoolCount", &ProjectileSpawner::PoolCount)
        .Field("PoolObjects", &ProjectileSpawner::PoolObjects)
        .Method("SpawnProjectile", &ProjectileSpawner::SpawnProjectile);
}
