#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
namespace physics { class Collider2D; struct Collision2D; }
namespace reflect { struct TypeInfo; }

using CoroutineId = std::uint64_t;

// A piece of behaviour on a GameObject. The engine calls the virtual hooks in its frame
// order; a component is "live" (gets OnEnable and the per-frame hooks) while its object is
// active in the hierarchy and, for a Behaviour, while it is enabled.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Type information (null for a type that was never registered).
    const reflect::TypeInfo* Type() const;

    // Calls the method called `method` on every component of this object that has one
    // (messages by name through the type registry). False when none had it.
    bool SendMessage(std::string_view method, const std::any& arg = {}) const;
    // Same on this object, then its parent, up to the root.
    bool SendMessageUpwards(std::string_view method, const std::any& arg = {}) const;

    // Calls the named method on this component after `delay` seconds of game time
    // (then every `rate` seconds when rate > 0).
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // Runs the routine's first step now; the rest at the waits it awaits. The routine stops
    // when the object is deactivated or destroyed.
    CoroutineId StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Which hooks the component's class overrides (the kHooks bits); the engine calls only those.
    static constexpr unsigned kUpdateHook = 1, kFixedUpdateHook = 2, kLateUpdateHook = 4, kTriggerHooks = 8,
                              kCollisionHooks = 16;
    unsigned hooks() const { return callbacks_; }

    // True while the hooks run (object active in hierarchy and, for a Behaviour, enabled).
    bool IsLive() const { return live_; }

    // --- hooks, called by the engine ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(physics::Collider2D&) {}
    virtual void OnTriggerStay2D(physics::Collider2D&) {}
    virtual void OnTriggerExit2D(physics::Collider2D&) {}
    virtual void OnCollisionEnter2D(const physics::Collision2D&) {}
    virtual void OnCollisionStay2D(const physics::Collision2D&) {}
    virtual void OnCollisionExit2D(const physics::Collision2D&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    // Whether this component's own switch is on (Behaviour::enabled); plain components are always on.
    virtual bool SelfEnabled() const { return true; }

public:
    // A dense number for the component's own (most derived) class, given when it is attached;
    // kNoTypeIndex before.
    static constexpr std::uint32_t kNoTypeIndex = 0xffffffffu;
    std::uint32_t typeIndex() const { return typeIndex_; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;

    std::uint32_t typeIndex_ = kNoTypeIndex;
    GameObject* gameObject_ = nullptr;
    unsigned callbacks_ = 0;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroying_ = false;
    bool startPending_ = false;
    std::int32_t listIndex_[3] = {-1, -1, -1};
};

// A component with an on/off switch.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool isActiveAndEnabled() const { return IsLive(); }

protected:
    bool SelfEnabled() const override { return enabled_; }

private:
    bool enabled_ = true;
};

namespace detail {
std::uint32_t ComponentTypeIndex(const std::type_info& type);

// For one target class: per component class number, where the target sits from the
// Component part (a class's layout is fixed, so one dynamic_cast per pair is enough).
struct CastTable {
    static constexpr std::intptr_t kUnknown = INTPTR_MIN, kNone = INTPTR_MIN + 1;
    std::vector<std::intptr_t> offsets;
};
template <class T>
CastTable& CastTableOf() {
    static thread_local CastTable table;
    return table;
}
template <class T>
T* CastSlow(Component* c, CastTable& table) {
    T* t = dynamic_cast<T*>(c);
    const std::uint32_t index = c->typeIndex();
    if (index != Component::kNoTypeIndex) {
        if (table.offsets.size() <= index) table.offsets.resize(index + 1, CastTable::kUnknown);
        table.offsets[index] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastTable::kNone;
    }
    return t;
}
} // namespace detail

// dynamic_cast<T*> of a component, answered from a table after the first time a component
// class meets T (failed casts walk the class tree and compare names, a cost at every frame).
template <class T>
T* ComponentCast(Component* c) {
    static_assert(std::is_polymorphic_v<T>);
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        detail::CastTable& table = detail::CastTableOf<T>();
        const std::uint32_t index = c->typeIndex();
        if (index < table.offsets.size()) {
            const std::intptr_t off = table.offsets[index];
            if (off == detail::CastTable::kNone) return nullptr;
            if (off != detail::CastTable::kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
        }
        return detail::CastSlow<T>(c, table);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

} // namespace engine
