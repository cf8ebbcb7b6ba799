#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::ui {

// Live components of the object that implement H.
template <class H>
std::vector<H*> HandlersOn(const GameObject& go) {
    std::vector<H*> out;
    for (auto& c : go.components())
        if (auto* h = ComponentCast<H>(c.get()); h && c->IsLive()) out.push_back(h);
    return out;
}

// The object itself or its nearest ancestor with a live H, or null.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<H>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

// Calls `call` on every live H of the object (handles are re-checked between calls, as a
// handler may destroy the object). True when one was called.
template <class H, class F>
bool Execute(GameObject* go, F&& call) {
    if (!go) return false;
    Ref<GameObject> keep(go);
    auto handlers = HandlersOn<H>(*go);
    std::vector<Ref<Component>> refs;
    for (H* h : handlers) refs.emplace_back(dynamic_cast<Component*>(h));
    for (size_t i = 0; i < handlers.size(); ++i)
        if (refs[i] && keep) call(*handlers[i]);
    return !handlers.empty();
}

// Execute on the nearest object upwards that has an H; returns that object.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
    GameObject* target = HandlerObject<H>(go);
    if (target) Execute<H>(target, call);
    return target;
}

} // namespace engine::ui
