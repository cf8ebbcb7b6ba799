/*
 * Stores the scene-set calls of interface events as JSON, where an event is simply its list of
 * calls. Listeners added by code are neither written nor touched by reading.
 */
#pragma once
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/UiEvent.h"

namespace engine::reflect {

// {"target": {"ref": id}, "method": "Name"}
template <>
struct FieldCodec<ui::PersistentCall> {
    static bool Read(ui::PersistentCall& v, const json& j, scene::LoadContext& ctx) {
        // The method name is required, and without it the read fails before the call is changed.
        if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) return false;
        v.method = j["method"].get<std::string>();
        // A call without a target still reads well and keeps the target it had; Invoke skips calls
        // whose target is null.
        if (!j.contains("target")) return true;
        return FieldCodec<Ref<GameObject>>::Read(v.target, j["target"], ctx);
    }
    static json Write(const ui::PersistentCall& v) {
        return json{{"target", FieldCodec<Ref<GameObject>>::Write(v.target)}, {"method", v.method}};
    }
};

// An event's scene-set calls, as a list.
template <class... A>
struct FieldCodec<ui::UiEvent<A...>> {
    static bool Read(ui::UiEvent<A...>& v, const json& j, scene::LoadContext& ctx) {
        return FieldCodec<std::vector<ui::PersistentCall>>::Read(v.persistent, j, ctx);
    }
    static json Write(const ui::UiEvent<A...>& v) { return FieldCodec<std::vector<ui::PersistentCall>>::Write(v.persistent); }
};

} // namespace engine::reflect
