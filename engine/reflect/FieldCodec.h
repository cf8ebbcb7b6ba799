/*
 * Converts component fields to and from scene JSON, with the codec chosen at compile time from the
 * field's type; a type without a specialisation does not compile. Read returns false when the JSON
 * has the wrong form, and Write produces a form that Read accepts for plain values. Enums look up
 * their names in a shared table that must be filled before names can be read. Object references
 * are resolved later through the LoadContext, so the field must stay at its address until then.
 * Vectors apply the codec of their element type.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/scene/LoadContext.h"

namespace engine::reflect {

using nlohmann::json;

// Names of an enum's values, so scene files may write them by name.
class EnumNames final {
public:
    // Registering an enum again replaces its earlier names. Values are widened to long long so
    // that one table serves all enums.
    template <class E>
    static void Register(std::vector<std::pair<std::string, E>> names) {
        auto& t = Table()[std::type_index(typeid(E))];
        t.clear();
        for (auto& [n, v] : names) t.emplace_back(n, static_cast<long long>(v));
    }
    // Null when the enum was never registered. The pointer stays valid as other enums are added,
    // since unordered_map does not move its elements.
    static const std::vector<std::pair<std::string, long long>>* Find(std::type_index type) {
        auto it = Table().find(type);
        return it == Table().end() ? nullptr : &it->second;
    }

private:
    static std::unordered_map<std::type_index, std::vector<std::pair<std::string, long long>>>& Table() {
        // Created on first use, so names can be registered from static initialisers in any order.
        static std::unordered_map<std::type_index, std::vector<std::pair<std::string, long long>>> t;
        return t;
    }
};

// How a field type reads from and writes to scene JSON. Specialise for new field types.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static bool Read(bool& v, const json& j, scene::LoadContext&) {
        if (j.is_boolean()) { v = j.get<bool>(); return true; }
        // Whole numbers count as flags, so 2 reads as true; 1.0 is a float and is refused.
        if (j.is_number_integer()) { v = j.get<int>() != 0; return true; }
        return false;
    }
    static json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& v, const json& j, scene::LoadContext&) {
        if (!j.is_number()) return false;
        // Converts as a C++ cast does: 2.7 read into an int gives 2.
        v = j.get<T>();
        return true;
    }
    static json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    // A number is taken without checking it against the names. A string must match a registered
    // name exactly, including case; otherwise the read fails.
    static bool Read(T& v, const json& j, scene::LoadContext&) {
        if (j.is_number_integer()) { v = static_cast<T>(j.get<long long>()); return true; }
        if (j.is_string())
            if (auto* names = EnumNames::Find(typeid(T)))
                for (auto& [n, value] : *names)
                    if (n == j.get<std::string>()) { v = static_cast<T>(value); return true; }
        return false;
    }
    // When two names share a value, the one registered first is written. A value without a name is
    // written as its number, which Read also takes.
    static json Write(const T& v) {
        if (auto* names = EnumNames::Find(typeid(T)))
            for (auto& [n, value] : *names)
                if (value == static_cast<long long>(v)) return n;
        return static_cast<long long>(v);
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(std::string& v, const json& j, scene::LoadContext&) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static json Write(const std::string& v) { return v; }
};

namespace detail {
// Overwrites only the numbers present, so the caller fills `out` with the current values first.
// With n = 3, reading [1, 2] over (0, 0, 5) gives (1, 2, 5). On failure `out` may be half written,
// which is why callers pass a copy and assign it only on success.
inline bool ReadFloats(const json& j, float* out, size_t n, const char* const* keys) {
    if (j.is_array()) {
        if (j.size() < 2 || j.size() > n) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        // Absent keys keep their values and unknown keys are ignored, so {} succeeds and changes
        // nothing.
        for (size_t i = 0; i < n; ++i)
            if (auto it = j.find(keys[i]); it != j.end()) {
                if (!it->is_number()) return false;
                out[i] = it->get<float>();
            }
        return true;
    }
    return false;
}
} // namespace detail

template <>
struct FieldCodec<Vector2> {
    static bool Read(Vector2& v, const json& j, scene::LoadContext&) {
        static const char* const k[] = {"x", "y"};
        // Starts from the current value, so {"y": 3} leaves x as it was.
        float f[2] = {v.x, v.y};
        if (!detail::ReadFloats(j, f, 2, k)) return false;
        v = {f[0], f[1]};
        return true;
    }
    static json Write(const Vector2& v) { return json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(Vector3& v, const json& j, scene::LoadContext&) {
        static const char* const k[] = {"x", "y", "z"};
        float f[3] = {v.x, v.y, v.z};
        if (!detail::ReadFloats(j, f, 3, k)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static json Write(const Vector3& v) { return json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Color> {
    // [r,g,b(,a)] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static bool Read(Color& c, const json& j, scene::LoadContext&) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s.size() != 7 && s.size() != 9) return false;
            if (s[0] != '#') return false;
            // Two hex digits become 0..1: "#FF8000" gives 1, 128/255 (about 0.502) and 0, with
            // alpha 1 because none is written. stoi throws when there is no digit to read, and the
            // catch below turns that into a failed read.
            auto hex = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.f; };
            try {
                c = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
            } catch (...) {
                return false;
            }
            return true;
        }
        static const char* const k[] = {"r", "g", "b", "a"};
        // Unlike the hex form, an array of three keeps the current alpha.
        float f[4] = {c.r, c.g, c.b, c.a};
        if (!detail::ReadFloats(j, f, 4, k)) return false;
        c = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static json Write(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(Rect& r, const json& j, scene::LoadContext&) {
        static const char* const k[] = {"x", "y", "width", "height"};
        // A two-number array moves the rectangle and keeps its size.
        float f[4] = {r.x, r.y, r.width, r.height};
        if (!detail::ReadFloats(j, f, 4, k)) return false;
        r = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static json Write(const Rect& r) { return json::array({r.x, r.y, r.width, r.height}); }
};

// A reference to an object or component of the same file: {"ref": id} or null. A component
// reference may name an object id, which then means that object's first component of the type.
template <class T>
struct FieldCodec<Ref<T>> {
    // True here means only that the JSON has the right form. The target may not be loaded yet, so
    // the lookup is deferred, and a missing id is reported then through the context.
    static bool Read(Ref<T>& v, const json& j, scene::LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return true; }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_number_integer()) return false;
        const std::int64_t id = j["ref"].get<std::int64_t>();
        Ref<T>* slot = &v;
        // Copied now because the context will have moved on to other objects when the deferred
        // work runs; the error should name this one.
        std::string objectName = ctx.objectName();
        ctx.Defer([slot, id, objectName](scene::LoadContext& c) {
            Object* target = c.Lookup(id);
            // The exact type is tried first, then a component on the named object, and last a
            // sibling of the named component. A null target fails each cast and ends in the error
            // below.
            T* typed = dynamic_cast<T*>(target);
            if constexpr (!std::is_same_v<T, GameObject>) {
                if (!typed)
                    if (auto* go = dynamic_cast<GameObject*>(target)) typed = go->GetComponent<T>();
                if (!typed)
                    if (auto* comp = dynamic_cast<Component*>(target)) typed = comp->GetComponent<T>();
            } else {
                // A GameObject reference may name a component's id, which then means the object
                // that holds it.
                if (!typed)
                    if (auto* comp = dynamic_cast<Component*>(target)) typed = &comp->gameObject();
            }
            if (!typed) {
                c.SetObjectName(objectName);
                c.Error("reference to missing object " + std::to_string(id));
                return;
            }
            *slot = Ref<T>(typed);
        });
        return true;
    }
    // An empty reference is written as null, which Read turns back into an empty one.
    static json Write(const Ref<T>& v) {
        if (T* t = v.get()) return json{{"ref", static_cast<const Object*>(t)->GetInstanceID()}};
        return nullptr;
    }
};

// An asset by resource path: "Sprites/hero" or {"asset": "Sprites/hero"}, or null.
template <class A>
struct FieldCodec<std::shared_ptr<A>> {
    static bool Read(std::shared_ptr<A>& v, const json& j, scene::LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return true; }
        std::string path;
        if (j.is_string()) path = j.get<std::string>();
        else if (j.is_object() && j.contains("asset") && j["asset"].is_string()) path = j["asset"].get<std::string>();
        else return false;
        v = assets::Resources::Load<A>(path);
        // A missing asset is reported but the read still succeeds, leaving the pointer null,
        // because the JSON itself was well formed.
        if (!v) ctx.Error("missing asset '" + path + "'");
        return true;
    }
    static json Write(const std::shared_ptr<A>& v) {
        if (!v) return nullptr;
        return assets::Resources::PathOf(v.get());
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool Read(std::vector<E>& v, const json& j, scene::LoadContext& ctx) {
        if (!j.is_array()) return false;
        v.clear();
        v.resize(j.size());  // element addresses stay put until deferred references resolve
        // The first bad element ends the read; the old contents are already gone and the elements
        // before it stay filled.
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<E>::Read(v[i], j[i], ctx)) return false;
        return true;
    }
    static json Write(const std::vector<E>& v) {
        json a = json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::Write(e));
        return a;
    }
};

template <class T>
std::string FieldTypeName() {
    // bool must come first because it also counts as an integral type. double is named "float"
    // too, and for other types the name depends on the compiler.
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_integral_v<T>) return "int";
    else if constexpr (std::is_floating_point_v<T>) return "float";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_enum_v<T>) return "enum";
    else return typeid(T).name();
}

} // namespace engine::reflect
