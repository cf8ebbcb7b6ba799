/*
 * Searches the current world's objects in order and returns the first component whose reflected
 * type is the wanted one or derives from it, skipping objects inactive in the hierarchy.
 */
#include "debugserver/SceneLookup.h"

#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace Brackenfold::DebugServer {

engine::Component* FindObjectOfType(const engine::reflect::TypeInfo& type) {
    if (!engine::World::HasCurrent()) return nullptr;
    for (const auto& object : engine::World::Current().Objects()) {
        if (!object || object->IsBeingDestroyed() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            const engine::reflect::TypeInfo* info = component ? component->Type() : nullptr;
            // The caller only borrows this pointer; ownership stays with the object.
            if (info && info->IsA(type)) return component.get();
        }
    }
    return nullptr;
}

} // namespace Brackenfold::DebugServer
