/*
 * Implements how an object owns its components, passes messages along the hierarchy and is found
 * by name, tag or component type. Components added by type or by registered name both go through
 * Attach, which stores them and then tells the World. Active state is worked out by walking up the
 * transforms, and searches scan the World's object list. Message handlers can change objects and
 * components, so messages run over handles collected beforehand.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() {
    // Last added first, the Transform last: a component's destructor may still read its object.
    while (!components_.empty()) {
        // Taken out of the list before it is destroyed, so a destructor that looks through
        // components_ does not meet its own half-destroyed component.
        std::unique_ptr<Component> c = std::move(components_.back());
        components_.pop_back();
        c.reset();
    }
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the switch changes, as the World is given the earlier state. Under an
    // inactive parent it is false, and flipping this switch leaves the object inactive in the
    // hierarchy.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (!destroying_) World::Current().OnActiveChanged(*this, was);
}

void GameObject::Attach(std::unique_ptr<Component> c, unsigned callbacks) {
    // Stays valid after the move and when the vector grows, since only the owning pointers move,
    // not the component.
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->callbacks_ = callbacks;
    raw->typeIndex_ = detail::ComponentTypeIndex(typeid(*raw));
    components_.push_back(std::move(c));
    // Raised before the World is told, so lookups kept under the old version are already out of
    // date when it reacts.
    ++componentsVersion_;
    World::Current().OnComponentAttached(*raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const reflect::TypeInfo* t = reflect::Registry::Find(typeName);
    if (!t || !t->factory) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + name_ + "'");
        return nullptr;
    }
    auto c = t->factory();
    Component* raw = c.get();
    Attach(std::move(c), t->callbacks);
    return raw;
}

bool GameObject::SendMessage(std::string_view method, const std::any& arg) const {
    // A handler may add or destroy components, which would upset a loop over components_. A
    // component added by a handler misses this message, and a destroyed one is skipped.
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    bool any = false;
    for (auto& r : comps)
        if (Component* c = r.get(); c && !c->destroying_) any |= World::CallMethod(*c, method, arg);
    return any;
}

// Runs from this object to the root without testing whether an ancestor is active. The result is
// true if any object on the way handled the message.
bool GameObject::SendMessageUpwards(std::string_view method, const std::any& arg) const {
    bool any = false;
    Ref<GameObject> cur(const_cast<GameObject*>(this));
    while (GameObject* g = cur.get()) {
        any |= g->SendMessage(method, arg);
        Transform* p = g->transform_->parent();
        cur = p ? Ref<GameObject>(&p->gameObject()) : Ref<GameObject>();
    }
    return any;
}

bool GameObject::BroadcastMessage(std::string_view method, const std::any& arg) const {
    bool any = SendMessage(method, arg);
    // Collected after this object's own handlers, so children they add are included. An inactive
    // child is skipped with its whole subtree; the starting object itself is not tested.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : transform_->children()) children.emplace_back(&t->gameObject());
    for (auto& r : children)
        if (GameObject* g = r.get(); g && g->activeInHierarchy()) any |= g->BroadcastMessage(method, arg);
    return any;
}

// Names need not be unique: the first match in the World's order wins. Each call scans the
// objects, so keep the result rather than searching every frame.
GameObject* GameObject::Find(std::string_view name) {
    for (auto& o : World::Current().Objects())
        if (o->name_ == name && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto& o : World::Current().Objects())
        if (o->tag_ == tag && !o->destroying_ && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& o : World::Current().Objects())
        if (o->tag_ == tag && !o->destroying_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

const std::vector<Component*>& GameObject::AllComponents(bool includeInactive) {
    // One buffer, refilled each call: the callers only sort through it.
    static thread_local std::vector<Component*> out;
    out.clear();
    for (auto& o : World::Current().Objects()) {
        if (o->destroying_) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (auto& c : o->components_)
            if (!c->destroying_) out.push_back(c.get());
    }
    return out;
}

void GameObject::Destroy(Object* target, float delay) { World::Current().Destroy(target, delay); }
void GameObject::DestroyImmediate(Object* target) { World::Current().DestroyImmediate(target); }
void GameObject::DontDestroyOnLoad(GameObject* root) {
    if (root) World::Current().MakePersistent(*root);
}

} // namespace engine
