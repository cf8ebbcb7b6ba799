#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Object;
}

namespace engine::scene {

// State of one build from JSON (a scene file, a template, or a clone): the file's local ids,
// the references still to resolve once every object exists, and the context of log lines.
class LoadContext {
public:
    explicit LoadContext(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }
    void SetObjectName(std::string name) { objectName_ = std::move(name); }
    const std::string& objectName() const { return objectName_; }

    void MapId(std::int64_t id, Object* target) { ids_[id] = target; }
    // The local id's target; for clones also any live instance id. Null when unknown.
    Object* Lookup(std::int64_t id) const;
    void SetGlobalFallback(bool on) { globalFallback_ = on; }

    // Runs after the whole build exists (two-phase: references resolve last).
    void Defer(std::function<void(LoadContext&)> fixup) { fixups_.push_back(std::move(fixup)); }
    void ResolveDeferred();

    // One log line naming the file and the object.
    void Error(const std::string& message) const;
    int errorCount() const { return errors_; }

private:
    std::string file_;
    std::string objectName_;
    std::unordered_map<std::int64_t, Object*> ids_;
    std::vector<std::function<void(LoadContext&)>> fixups_;
    bool globalFallback_ = false;
    mutable int errors_ = 0;
};

} // namespace engine::scene
