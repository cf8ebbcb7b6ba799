#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Object.h"

namespace engine { class GameObject; class Transform; }

// Inactive instances of a few templates, handed out in shuffled order; grows by one full
// batch when every instance is in use. The caller activates what it gets.
class ObjectPool {
public:
    using Template = std::shared_ptr<engine::assets::Prefab>;

    ObjectPool(std::vector<Template> templates, int quantity, engine::Transform* parent);

    // A free instance (growing the pool when none is free); null when the pool can make none.
    engine::GameObject* GetPooledObject();
    const std::vector<engine::Ref<engine::GameObject>>& GetPooledObjects() const { return _pooledObjects; }

private:
    void addPoolObjects();
    void createNewObject(const Template& prefab);

    engine::Ref<engine::Transform> _parent;
    int _pooledQuantity;
    std::vector<Template> _targetObjects;
    std::vector<engine::Ref<engine::GameObject>> _pooledObjects;
};
