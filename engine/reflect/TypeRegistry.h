#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Component;
namespace scene { class LoadContext; }
}

namespace engine::reflect {

// Which per-frame callbacks a type overrides; the loop lists only those that do.
enum CallbackMask : unsigned {
    kUpdate = 1u << 0,
    kFixedUpdate = 1u << 1,
    kLateUpdate = 1u << 2,
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    // Sets the field from scene JSON; false (and a log line by the caller) on a bad value.
    std::function<bool(Component&, const nlohmann::json&, scene::LoadContext&)> read;
    // The field's value as JSON (references as {"ref": instance id}, assets as their path).
    std::function<nlohmann::json(const Component&)> write;
    std::vector<std::string> attributes; // markers for tools, e.g. what a string field names
};

struct MethodInfo {
    std::string name;
    int arity = 0;                       // 0 or 1
    std::type_index argType = typeid(void); // the argument's decayed type when arity is 1
    std::vector<std::string> attributes; // e.g. a debug-command marker
    // Calls the method; the argument is ignored for arity 0. False when the argument's type
    // does not fit.
    std::function<bool(Component&, const std::any&)> invoke;
    // As invoke; `result` (when given) receives the text form of what the method returns, and
    // stays empty for methods that return nothing (or nothing with a text form).
    std::function<bool(Component&, const std::any&, std::optional<std::string>* result)> invokeForResult;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> factory;  // empty for abstract types
    unsigned callbacks = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;    // own or inherited
    const MethodInfo* FindMethod(std::string_view method) const; // own or inherited
    bool IsA(const TypeInfo& other) const;
};

class Registry final {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();

    // Used by TypeBuilder; re-registering a name replaces it.
    static TypeInfo& Add(std::string name, std::type_index type);
};

} // namespace engine::reflect
