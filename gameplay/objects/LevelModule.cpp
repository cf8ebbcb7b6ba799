/*
 * Resets the level's pick-ups by walking at most two levels below "PickUps"; objects without a
 * CollectableObject are passed over.
 */
#include "gameplay/objects/LevelModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "gameplay/level/CollectableObject.h"

namespace {
void ResetOn(engine::Transform& t) {
    if (auto* item = t.gameObject().GetComponent<CollectableObject>()) item->Reset();
}
} // namespace

void LevelModule::ResetState() {
    engine::Transform* pickUps = transform().Find("PickUps");
    if (!pickUps) return;
    // Walks a local list, so the loop does not depend on the hierarchy's own list while Reset
    // runs.
    const std::vector<engine::Transform*> items = pickUps->children();
    for (engine::Transform* item : items) {
        // An item with children counts as a group: its members are reset, not the item itself.
        if (item->childCount() > 0) {
            const std::vector<engine::Transform*> group = item->children();
            for (engine::Transform* member : group) ResetOn(*member);
        } else {
            ResetOn(*item);
        }
    }
}

void LevelModule::Register() {
    engine::reflect::Type<LevelModule>("LevelModule")
        .Base<engine::Behaviour>()
        .Field("_moduleWidth", &LevelModule::_moduleWidth)
        .Method("ResetState", &LevelModule::ResetState);
}
