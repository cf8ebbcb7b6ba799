#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
namespace reflect { struct TypeInfo; }

// A scene object: name, tag, layer, active switch, a Transform and owned components.
// Objects are owned by the World (by their scene, or by the persistent set).
class GameObject final : public Object {
public:
    // Creates an object in the active scene (under `parent` when given). Its components
    // get Awake/OnEnable as they are added, if the object is active.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Transform& transform() const { return *transform_; }
    // Which scene owns the object: a loaded scene's handle, or kPersistentScene.
    int sceneHandle() const { return scene_; }
    static constexpr int kPersistentScene = -1;

    template <class T> T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c), CallbacksOf<T>());
        return raw;
    }
    // By registered type name; null (and a log line) for an unknown or abstract type.
    Component* AddComponent(std::string_view typeName);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or taken away, so a lookup can be kept meanwhile.
    std::uint32_t componentsVersion() const { return componentsVersion_; }

    bool SendMessage(std::string_view method, const std::any& arg = {}) const;
    bool SendMessageUpwards(std::string_view method, const std::any& arg = {}) const;
    bool BroadcastMessage(std::string_view method, const std::any& arg = {}) const;

    // --- lookup (active objects only, like the engine this models) ---
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // --- life ---
    // Deferred to the end of the frame (or `delay` game seconds later): disable, destroy hooks, free.
    static void Destroy(Object* target, float delay = 0.f);
    // At once: the hooks run now and handles read null on return.
    static void DestroyImmediate(Object* target);
    // Moves a root object (and its children) into the persistent set that survives scene loads.
    static void DontDestroyOnLoad(GameObject* root);
    // Clones a live object with its children and registered field values; references
    // inside the clone point at the clone's own parts.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    bool IsBeingDestroyed() const { return destroying_; }

    template <class T> static constexpr unsigned CallbacksOf();

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c, unsigned callbacks);
    static const std::vector<Component*>& AllComponents(bool includeInactive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    int scene_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint32_t componentsVersion_ = 0;
    std::size_t worldIndex_ = 0;
};

} // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
constexpr unsigned GameObject::CallbacksOf() {
    unsigned mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= 1u;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= 2u;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= 4u;
    using Trigger = void (Component::*)(physics::Collider2D&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay2D), Trigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger>)
        mask |= Component::kTriggerHooks;
    using Collision = void (Component::*)(const physics::Collision2D&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), Collision> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay2D), Collision> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit2D), Collision>)
        mask |= Component::kCollisionHooks;
    return mask;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (Component* c : AllComponents(includeInactive))
        if (auto* t = ComponentCast<T>(c)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Component* c : AllComponents(includeInactive))
        if (auto* t = ComponentCast<T>(c)) out.push_back(t);
    return out;
}

// Component's lookups forward to its object.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return gameObject_->GetComponentInChildren<T>(i); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return gameObject_->GetComponentsInChildren<T>(i);
}

} // namespace engine
