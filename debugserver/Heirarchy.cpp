/*
 * Copies the object trees of the loaded scenes into plain values and turns such a copy into JSON.
 * Rebuild refills the shared static `items` through Snapshot, while ToJson works on whichever list
 * it is handed and does not touch the world. The copy holds no pointers to game objects, so it
 * stays readable after they are gone.
 */
#include "debugserver/Heirarchy.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Brackenfold::DebugServer {
namespace {

HeirarchyItem Snapshot(const engine::GameObject& object) {
    HeirarchyItem item{object.name(), {}, object.activeSelf()};
    for (engine::Transform* child : object.transform().children()) item.Children.push_back(Snapshot(child->gameObject()));
    return item;
}

nlohmann::ordered_json ItemJson(const HeirarchyItem& item) {
    // An explicit array, so an object without children is written as [] rather than null.
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const HeirarchyItem& child : item.Children) children.push_back(ItemJson(child));
    nlohmann::ordered_json j;
    j["Name"] = item.Name;
    j["Children"] = std::move(children);
    j["Active"] = item.Active;
    return j;
}

} // namespace

Heirarchy& Heirarchy::Instance() {
    static Heirarchy instance;
    return instance;
}

void Heirarchy::Rebuild() {
    // Cleared before the world check, so without a current world the snapshot is empty instead of
    // stale.
    items.Children.clear();
    if (!engine::World::HasCurrent()) return;
    engine::World& world = engine::World::Current();
    for (int scene : world.LoadedScenes())
        for (engine::GameObject* root : world.RootObjects(scene))
            if (root && !root->IsBeingDestroyed()) items.Children.push_back(Snapshot(*root));
}

nlohmann::ordered_json Heirarchy::ToJson(const HeirarchyList& list) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const HeirarchyItem& item : list.Children) children.push_back(ItemJson(item));
    nlohmann::ordered_json j;
    j["Children"] = std::move(children);
    return j;
}

} // namespace Brackenfold::DebugServer
