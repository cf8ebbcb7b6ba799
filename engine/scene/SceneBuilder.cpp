/*
 * Turns JSON object entries into live objects, and live objects back into the same format.
 * BuildRoot opens construction on the world, BuildObject creates the tree recursively, deferred
 * references are resolved once the tree exists, and construction is then closed with the new root.
 * Cloning joins the two directions: SerializeObject writes the original and BuildRoot reads the
 * result. A bad value is logged and the build goes on with the rest of the entry.
 */
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/SceneManager.h"

namespace engine::scene {
using nlohmann::json;
namespace {

constexpr int kMaxDepth = 64;

// Sets only the parts the entry names, so an instance keeps the rest of its template's pose. A
// plain number is a turn about z for rotation and a uniform factor for scale: 2 gives {2, 2, 2}.
void ApplyTransform(GameObject& go, const json& e, LoadContext& ctx) {
    Transform& t = go.transform();
    if (auto it = e.find("position"); it != e.end()) {
        Vector3 p = t.localPosition();
        if (!reflect::FieldCodec<Vector3>::Read(p, *it, ctx)) ctx.Error("bad position");
        t.SetLocalPosition(p);
    }
    if (auto it = e.find("rotation"); it != e.end()) {
        Vector3 r = t.localEulerAngles();
        if (it->is_number()) r = {0, 0, it->get<float>()};
        else if (!reflect::FieldCodec<Vector3>::Read(r, *it, ctx)) ctx.Error("bad rotation");
        t.SetLocalEulerAngles(r);
    }
    if (auto it = e.find("scale"); it != e.end()) {
        Vector3 s = t.localScale();
        if (it->is_number()) s = {it->get<float>(), it->get<float>(), it->get<float>()};
        else if (!reflect::FieldCodec<Vector3>::Read(s, *it, ctx)) ctx.Error("bad scale");
        t.SetLocalScale(s);
    }
}

void ApplyHeader(GameObject& go, const json& e, LoadContext& ctx) {
    if (auto it = e.find("name"); it != e.end() && it->is_string()) go.set_name(it->get<std::string>());
    // Set before the other keys are read, so their error lines name this object; without a name
    // key that is the template's name or "GameObject".
    ctx.SetObjectName(go.name());
    if (auto it = e.find("tag"); it != e.end()) {
        if (it->is_string()) go.set_tag(it->get<std::string>());
        else ctx.Error("bad tag");
    }
    if (auto it = e.find("layer"); it != e.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) go.set_layer(it->get<int>());
        else if (it->is_string() && LayerMask::NameToLayer(it->get<std::string>()) >= 0)
            go.set_layer(LayerMask::NameToLayer(it->get<std::string>()));
        else ctx.Error("unknown layer " + it->dump());
    }
    if (auto it = e.find("active"); it != e.end()) {
        if (it->is_boolean()) go.SetActive(it->get<bool>());
        else ctx.Error("bad active flag");
    }
    ApplyTransform(go, e, ctx);
}

// `fromTemplate`: the template's own components not yet overridden; an entry of the same type
// overrides the first of them, every other entry adds a component.
void ApplyComponent(GameObject& go, const json& c, LoadContext& ctx, std::vector<Component*>& fromTemplate) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx.Error("component entry without a type");
        return;
    }
    const std::string typeName = c["type"].get<std::string>();
    if (typeName == "Transform") return;
    const reflect::TypeInfo* type = reflect::Registry::Find(typeName);
    if (!type || !type->factory) {
        ctx.Error("unknown component type '" + typeName + "'");
        return;
    }
    Component* comp = nullptr;
    // The type must match exactly, not by base class. Taking the match off the list makes a second
    // entry of that type go to the next such component, or add one when none is left.
    for (auto it = fromTemplate.begin(); it != fromTemplate.end(); ++it)
        if ((*it)->Type() == type) {
            comp = *it;
            fromTemplate.erase(it);
            break;
        }
    if (!comp) comp = go.AddComponent(typeName);
    if (!comp) return;
    for (auto& [key, value] : c.items()) {
        if (key == "type") continue;
        if (key == "id") {
            if (value.is_number_integer()) ctx.MapId(value.get<std::int64_t>(), comp);
            else ctx.Error("bad component id on " + typeName);
            continue;
        }
        if (key == "enabled") {
            if (auto* b = dynamic_cast<Behaviour*>(comp); b && value.is_boolean()) b->set_enabled(value.get<bool>());
            else ctx.Error("bad enabled flag on " + typeName);
            continue;
        }
        const reflect::FieldInfo* f = type->FindField(key);
        if (!f) {
            ctx.Error("unknown field '" + key + "' on " + typeName);
            continue;
        }
        bool ok = false;
        // A reader may throw, as nlohmann's get does on a wrong JSON type; caught here, it costs
        // one field and not the whole build.
        try {
            ok = f->read(*comp, value, ctx);
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) ctx.Error("bad value for field '" + key + "' on " + typeName + ": " + value.dump());
    }
}

} // namespace

GameObject* BuildObject(const json& e, LoadContext& ctx, GameObject* parent, int depth) {
    if (!e.is_object()) {
        ctx.Error("object entry is not an object");
        return nullptr;
    }
    // Children and templates both add one to depth, so a template whose root names itself stops at
    // depth 65; the level above then falls back to a plain object.
    if (depth > kMaxDepth) {
        ctx.Error("objects nested too deep (a template that includes itself?)");
        return nullptr;
    }
    GameObject* go = nullptr;
    std::vector<Component*> fromTemplate;
    if (auto it = e.find("template"); it != e.end()) {
        std::string path = it->is_string() ? it->get<std::string>() : std::string();
        auto prefab = path.empty() ? nullptr : assets::Resources::Load<assets::Prefab>(path);
        if (!prefab) {
            ctx.Error("missing template '" + (path.empty() ? it->dump() : path) + "'");
        } else {
            // The template gets its own context, so its local ids can't clash with the outer
            // file's: both may use id 1. Its references are resolved before the overrides below
            // are applied, while deferred references of the overrides wait for the outer context.
            LoadContext inner(prefab->path);
            go = BuildObject(prefab->root, inner, parent, depth + 1);
            inner.ResolveDeferred();
            if (go)
                for (auto& comp : go->components()) fromTemplate.push_back(comp.get());
        }
    }
    // A missing or failed template still gives a plain object, so the entry's header, components
    // and children aren't lost.
    if (!go) go = World::Current().CreateObject("GameObject", parent);
    ApplyHeader(*go, e, ctx);
    if (auto it = e.find("id"); it != e.end()) {
        if (it->is_number_integer()) ctx.MapId(it->get<std::int64_t>(), go);
        else ctx.Error("bad object id");
    }
    if (auto it = e.find("components"); it != e.end()) {
        if (!it->is_array()) ctx.Error("components is not a list");
        else
            for (auto& c : *it) {
                ctx.SetObjectName(go->name());
                ApplyComponent(*go, c, ctx, fromTemplate);
            }
    }
    if (auto it = e.find("children"); it != e.end()) {
        if (!it->is_array()) ctx.Error("children is not a list");
        else
            for (auto& child : *it) BuildObject(child, ctx, go, depth + 1);
    }
    // Children share this context, so the name is cleared to keep later messages from blaming a
    // finished object.
    ctx.SetObjectName({});
    return go;
}

json SerializeObject(const GameObject& go) {
    json e;
    e["id"] = go.GetInstanceID();
    e["name"] = go.name();
    e["tag"] = go.tag();
    e["layer"] = go.layer();
    e["active"] = go.activeSelf();
    const Transform& t = go.transform();
    e["position"] = reflect::FieldCodec<Vector3>::Write(t.localPosition());
    e["rotation"] = reflect::FieldCodec<Vector3>::Write(t.localEulerAngles());
    e["scale"] = reflect::FieldCodec<Vector3>::Write(t.localScale());
    json comps = json::array();
    for (auto& c : go.components()) {
        if (dynamic_cast<const Transform*>(c.get())) continue;
        const reflect::TypeInfo* type = c->Type();
        if (!type) {
            Log::Warning("'" + go.name() + "': a component of an unregistered type is not copied");
            continue;
        }
        json ce;
        ce["type"] = type->name;
        ce["id"] = c->GetInstanceID();
        if (auto* b = dynamic_cast<const Behaviour*>(c.get())) ce["enabled"] = b->enabled();
        // Runs from the component's own type up through its bases. The contains test lets a
        // derived field win over a base field of the same name, and keeps the keys written above
        // from being overwritten.
        for (const reflect::TypeInfo* ti = type; ti; ti = ti->base)
            for (auto& f : ti->fields)
                if (!ce.contains(f.name)) ce[f.name] = f.write(*c);
        comps.push_back(std::move(ce));
    }
    e["components"] = std::move(comps);
    json children = json::array();
    for (Transform* child : t.children()) children.push_back(SerializeObject(child->gameObject()));
    e["children"] = std::move(children);
    return e;
}

namespace {
GameObject* BuildRoot(const json& entry, const std::string& file, Transform* parent, bool clone) {
    World& w = World::Current();
    w.BeginConstruction();
    LoadContext ctx(file);
    // Only clones may reach beyond their own ids. With instance ids 40 and 41 copied, a lookup of
    // 41 finds the new copy in the map, while 7, outside the tree, falls back to the live object.
    ctx.SetGlobalFallback(clone);
    GameObject* go = BuildObject(entry, ctx, parent ? &parent->gameObject() : nullptr);
    // References are filled in before EndConstruction receives the root; a null build still closes
    // construction, with an empty list.
    ctx.ResolveDeferred();
    if (go) go->set_name(go->name() + "(Clone)");
    w.EndConstruction(go ? std::vector<GameObject*>{go} : std::vector<GameObject*>{});
    return go;
}
} // namespace

GameObject* Instantiate(const assets::Prefab& prefab, Transform* parent) {
    return BuildRoot(prefab.root, prefab.path, parent, false);
}

GameObject* Instantiate(const assets::Prefab& prefab, Vector3 position, Transform* parent) {
    // The position goes into a copy, so the prefab stays unchanged for later instances. It
    // replaces the root's own position before the build and is local to parent, as ApplyTransform
    // sets local values.
    json e = prefab.root;
    e["position"] = json::array({position.x, position.y, position.z});
    return BuildRoot(e, prefab.path, parent, false);
}

GameObject* Instantiate(std::string_view prefabPath, Transform* parent) {
    auto prefab = assets::Resources::Load<assets::Prefab>(prefabPath);
    if (!prefab) {
        Log::Error("Instantiate: missing template '" + std::string(prefabPath) + "'");
        return nullptr;
    }
    return Instantiate(*prefab, parent);
}

} // namespace engine::scene

namespace engine {

// Copies through JSON, so the clone gets only what SerializeObject writes: components of
// unregistered types are left out. The "clone of" text takes the place of a file path in error
// lines.
GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    nlohmann::json e = scene::SerializeObject(original);
    return scene::BuildRoot(e, "clone of '" + original.name() + "'", parent, true);
}

} // namespace engine
