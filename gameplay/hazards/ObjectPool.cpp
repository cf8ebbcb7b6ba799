/*
 * Creates a batch of inactive instances, quantity per template, and lends out the first one that
 * is not active. There is no return call: deactivating an instance frees it.
 */
#include "gameplay/hazards/ObjectPool.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"

ObjectPool::ObjectPool(std::vector<Template> templates, int quantity, engine::Transform* parent)
    : _parent(parent), _pooledQuantity(quantity), _targetObjects(std::move(templates)) {
    addPoolObjects();
}

void ObjectPool::addPoolObjects() {
    for (const auto& t : _targetObjects)
        for (int i = 0; i < _pooledQuantity; ++i) createNewObject(t);
    const int count = static_cast<int>(_pooledObjects.size());
    // Shuffles the whole list, older instances included. Two templates with a quantity of 10 add
    // 20 entries per batch.
    for (int i = 0; i < count; ++i) std::swap(_pooledObjects[i], _pooledObjects[engine::Random::Range(i, count)]);
}

void ObjectPool::createNewObject(const Template& prefab) {
    if (!prefab) return;
    engine::GameObject* go = engine::scene::Instantiate(*prefab);
    if (!go) return;
    go->SetActive(false);
    go->transform().SetParent(_parent.get());
    _pooledObjects.emplace_back(go);
}

// Growth happens between the two scans, never inside one, because adding entries could invalidate
// the loop. Until the caller activates the result, another call may return the same object.
engine::GameObject* ObjectPool::GetPooledObject() {
    for (int pass = 0; pass < 2; ++pass) {
        for (auto& ref : _pooledObjects)
            if (auto* go = ref.get(); go && !go->activeInHierarchy()) return go;
        if (pass == 0) addPoolObjects();
    }
    return nullptr;
}
