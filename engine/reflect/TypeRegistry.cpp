/*
 * Holds the process-wide table of registered types and answers lookups by name or by C++ type. The
 * deque owns the records, while both maps and the base links only point into it. Member lookups
 * walk from a type up through its bases.
 */
#include "engine/reflect/TypeRegistry.h"

#include <deque>

namespace engine::reflect {
namespace {

struct Tables {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

// Built on first use, so registrations run during static initialisation find the tables ready.
Tables& T() {
    static Tables t;
    return t;
}

} // namespace

// The nearest type wins: a field here hides one of the same name in a base.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Comparing addresses is enough, as a name has a single record. A type counts as its own kind.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto it = T().byName.find(std::string(name));
    return it == T().byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : T().types) out.push_back(&t);
    return out;
}

TypeInfo& Registry::Add(std::string name, std::type_index type) {
    Tables& t = T();
    // The record is reused in place, so pointers to it stay valid; clearing the lists keeps
    // members from being listed twice.
    if (auto it = t.byName.find(name); it != t.byName.end()) {
        TypeInfo& existing = *it->second;
        existing.fields.clear();
        existing.methods.clear();
        existing.type = type;
        t.byType[type] = &existing;
        return existing;
    }
    TypeInfo& info = t.types.emplace_back();
    info.name = name;
    info.type = type;
    t.byName.emplace(std::move(name), &info);
    t.byType[type] = &info;
    return info;
}

} // namespace engine::reflect
