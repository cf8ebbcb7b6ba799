/*
 * Maintains the table that lets weak handles notice the death of their target. Construction claims
 * a slot and an id, destruction releases both, and Object::Resolve reads the slots through the two
 * detail globals kept in step here.
 */
#include "engine/core/Object.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {

using Slot = detail::HandleSlot;

struct HandleTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
    std::vector<std::uint32_t> free;
    std::unordered_map<std::int64_t, Object*> byId;
    std::int64_t nextId = 1;
};

// Never destroyed: handles held by other statics may still be read while the program exits.
HandleTable& Table() {
    static HandleTable* t = new HandleTable;
    return *t;
}

} // namespace

Object::Object() {
    HandleTable& t = Table();
    if (t.free.empty()) {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
        // push_back may have moved the array, so the published pointer and count must be refreshed
        // before a handle is resolved.
        detail::g_handleSlots = t.slots.data();
        detail::g_handleSlotCount = static_cast<std::uint32_t>(t.slots.size());
    } else {
        slot_ = t.free.back();
        t.free.pop_back();
    }
    Slot& s = t.slots[slot_];
    s.target = this;
    generation_ = s.generation;
    instanceId_ = t.nextId++;
    t.byId.emplace(instanceId_, this);
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[slot_];
    s.target = nullptr;
    // Makes old handles stale before the slot is reused: a handle with generation 1 no longer
    // matches a slot now at 2, even when a new object occupies it.
    ++s.generation;
    t.free.push_back(slot_);
    t.byId.erase(instanceId_);
}

Object* Object::FindByInstanceID(std::int64_t id) {
    const HandleTable& t = Table();
    auto it = t.byId.find(id);
    return it == t.byId.end() ? nullptr : it->second;
}

} // namespace engine
