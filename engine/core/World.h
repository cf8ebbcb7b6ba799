#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"

namespace engine {

// A part of the engine with its own place in the frame (input, physics, tweens, rendering,
// audio). Subsystems are created on first use through World::GetSubsystem<T>().
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}                               // 1: input
    virtual void PhysicsStep(float /*fixedDt*/) {}             // 2: after FixedUpdate and physics waits
    virtual void AfterUpdate(float /*dt*/, float /*unscaledDt*/) {}  // 5: tweens
    virtual void LateFrame() {}                                // 6: after LateUpdate
    virtual void Render() {}                                   // 7: only when rendering is on
    virtual void EndFrame() {}                                 // 8: before destroys and scene loads
    virtual void SceneUnloading(int /*sceneHandle*/) {}
};

struct TimeState {
    double time = 0, unscaledTime = 0;
    double deltaTime = 0, unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;
    double timeScale = 1;
    double fixedAccumulator = 0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// The loaded scenes, the persistent set and the frame loop. One World is current at a time
// (App makes one; so does each test). Main thread only.
class World final {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // One whole frame in the engine's order; unscaledDt in real seconds.
    void Step(double unscaledDt);
    // Renders in phase 7 only while on (windowed runs, or a headless frame with a screenshot).
    void SetRenderingEnabled(bool on) { rendering_ = on; }
    bool RenderingEnabled() const { return rendering_; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    // --- scenes ---
    int CreateScene(std::string name);
    void UnloadScene(int handle);
    int ActiveScene() const { return activeScene_; }
    void SetActiveScene(int handle) { activeScene_ = handle; }
    std::string SceneName(int handle) const;
    std::vector<int> LoadedScenes() const;
    std::vector<GameObject*> RootObjects(int handle) const;
    // Runs at the end of the current frame (phase 8), in request order.
    void AtEndOfFrame(std::function<void()> work);

    // Construction mode: objects and components made meanwhile get no hooks until
    // EndConstruction, which wakes the given roots (all creation hooks before any Start).
    void BeginConstruction() { ++constructing_; }
    void EndConstruction(const std::vector<GameObject*>& roots);
    bool Constructing() const { return constructing_ > 0; }

    // --- objects ---
    GameObject* CreateObject(std::string name, GameObject* parent);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    void Destroy(Object* target, float delay);
    void DestroyImmediate(Object* target);
    void MakePersistent(GameObject& root);

    // --- subsystems ---
    template <class T> T& GetSubsystem() {
        if (T* t = FindSubsystem<T>()) return *t;
        subsystems_.push_back(std::make_unique<T>());
        return static_cast<T&>(*subsystems_.back());
    }
    // The first subsystem that is a T. What a search found is kept by type, and holds while
    // subsystems are only added (they go only when the world does).
    template <class T> T* FindSubsystem() const {
        const std::size_t slot = SubsystemSlot<T>();
        if (slot < foundSubsystems_.size() && foundSubsystems_[slot]) return static_cast<T*>(foundSubsystems_[slot]);
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= foundSubsystems_.size()) foundSubsystems_.resize(slot + 1, nullptr);
                foundSubsystems_[slot] = t;
                return t;
            }
        return nullptr;
    }

    // --- app notifications to every live component ---
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // --- routines and delayed calls (used by Component) ---
    CoroutineId StartRoutine(Component& owner, Coroutine routine);
    void StopRoutine(CoroutineId id);
    void StopRoutines(const Component& owner);
    void AddInvoke(Component& target, std::string method, double delay, double rate);
    void CancelInvokes(const Component& target, std::string_view method);  // empty: all
    bool HasInvoke(const Component& target, std::string_view method) const;

    // Calls a registered method by name on one component; false when it has none.
    static bool CallMethod(Component& target, std::string_view method, const std::any& arg);

    // Goes up whenever a component goes live or dead, an object is activated or moved in the
    // hierarchy, or sibling order changes: what walks the hierarchy may keep its result until then.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
    void HierarchyChanged() { ++hierarchyVersion_; }

    // --- internal hooks for GameObject / Transform / Behaviour ---
    void OnActiveChanged(GameObject& go, bool wasActiveInHierarchy);
    void OnReparent(GameObject& go, GameObject* newParent);
    void OnComponentAttached(Component& c);
    void OnBehaviourSwitched(Component& c);
    int RootIndex(const GameObject& go) const;

private:
    std::uint64_t hierarchyVersion_ = 0;
    struct Routine;
    struct Invocation;
    struct SceneRecord {
        int handle;
        std::string name;
        std::vector<GameObject*> roots;
    };
    enum class Phase { Frame, Physics, EndOfFrame };

    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void GoLive(Component& c);
    void GoDead(Component& c);
    void RunList(int list, void (Component::*hook)());
    void RunStarts();
    void RunRoutines(Phase phase);
    bool StepRoutine(Routine& r, Phase phase);
    void RunInvokes();
    void FlushDestroys();
    void CompactLists();
    void CleanRoutines();
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& go);
    SceneRecord* FindScene(int handle);
    const SceneRecord* FindScene(int handle) const;
    void RemoveRoot(GameObject& go);
    void AddRoot(GameObject& go);
    void SetSceneRecursive(GameObject& go, int handle);

    TimeState time_;
    bool rendering_ = false;
    int constructing_ = 0;
    int activeScene_ = 0;
    int nextSceneHandle_ = 1;
    std::vector<SceneRecord> scenes_;
    SceneRecord persistentScene_{GameObject::kPersistentScene, "DontDestroyOnLoad", {}};
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> lists_[3];
    bool listsDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<std::unique_ptr<Routine>> routines_;
    int routineDepth_ = 0;
    CoroutineId nextRoutineId_ = 1;
    std::vector<std::unique_ptr<Invocation>> invokes_;
    struct PendingDestroy { std::uint32_t slot, generation; double due; };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    mutable std::vector<void*> foundSubsystems_;  // by SubsystemSlot, what FindSubsystem found
    static std::size_t NextSubsystemSlot();
    template <class T> static std::size_t SubsystemSlot() {
        static const std::size_t slot = NextSubsystemSlot();
        return slot;
    }
    World* previous_ = nullptr;
};

} // namespace engine
