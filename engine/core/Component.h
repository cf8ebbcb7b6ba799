#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <string_view>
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

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;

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

} // namespace engine
