/*
 * Resolves local ids and deferred references for one build, and logs its errors with file and
 * object name.
 */
#include "engine/scene/LoadContext.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine::scene {

Object* LoadContext::Lookup(std::int64_t id) const {
    if (auto it = ids_.find(id); it != ids_.end()) return it->second;
    return globalFallback_ ? Object::FindByInstanceID(id) : nullptr;
}

void LoadContext::ResolveDeferred() {
    std::vector<std::function<void(LoadContext&)>> work;
    // The swap lets a fixup call Defer without disturbing this loop; what it adds waits for the
    // next call.
    work.swap(fixups_);
    for (auto& f : work) f(*this);
}

void LoadContext::Error(const std::string& message) const {
    ++errors_;
    std::string where = file_;
    if (!objectName_.empty()) where += ": object '" + objectName_ + "'";
    Log::Error(where + ": " + message);
}

} // namespace engine::scene
