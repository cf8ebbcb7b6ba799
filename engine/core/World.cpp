/*
 * Runs the frame loop and owns the lifetime of objects, scenes, coroutines and delayed calls. Step
 * drives a frame in a fixed order over the subsystems and three lists of live components.
 * Components enter those lists through GoLive and leave through GoDead, which blanks the slot; the
 * lists are packed at the end of the frame. Hooks can create, destroy or throw in the middle of a
 * pass, so many passes work on copies or Refs, and stopped routines and cancelled calls are
 * flagged first and removed later. While constructing_ is above 0, activation sends no hooks.
 */
#include "engine/core/World.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <atomic>
#include <typeinfo>

namespace engine {
namespace {

World* g_current = nullptr;

// A component without reflection data is named by typeid, whose spelling depends on the
// implementation.
std::string TypeNameOf(const Component& c) {
    if (const reflect::TypeInfo* t = c.Type()) return t->name;
    return typeid(c).name();
}

// Runs one hook; an exception is logged with its context and goes no further.
template <class Fn>
void Guard(const Component& c, const char* hook, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(TypeNameOf(c) + "." + hook + " on '" + c.name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error(TypeNameOf(c) + "." + hook + " on '" + c.name() + "' failed");
    }
}

} // namespace

// One started coroutine. owner tells whether the component still exists; ownerRaw is only
// compared, never followed. finished means root ran to its end, stopped that it must not be
// resumed; either one lets CleanRoutines destroy the frame.
struct World::Routine {
    CoroutineId id;
    Ref<Component> owner;
    const Component* ownerRaw;
    Coroutine::Handle root;
    bool stopped = false;
    bool finished = false;
};

// One delayed call by method name. due is in game time, so it waits while timeScale is 0; a rate
// of 0 or less means a single call.
struct World::Invocation {
    Ref<Component> target;
    const Component* targetRaw;
    std::string method;
    double due;
    double rate;
    bool cancelled = false;
};

namespace detail {
// These ask HasCurrent first because Current() would create the fallback World; without a World
// they give 0.
double GameTimeNow() { return World::HasCurrent() ? World::Current().time().time : 0.0; }
double RealTimeNow() { return World::HasCurrent() ? World::Current().time().unscaledTime : 0.0; }
std::int64_t FrameNow() { return World::HasCurrent() ? World::Current().time().frameCount : 0; }
} // namespace detail

// Rethrows to learn the type of the active exception. Returning normally sends the coroutine to
// its final suspend point instead of letting the error escape from resume() into StepRoutine.
void Coroutine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("coroutine failed: ") + e.what());
    } catch (...) {
        Log::Error("coroutine failed");
    }
}

// Worlds stack: the newest becomes current and remembers the one before, which its destructor
// restores. They must therefore be destroyed in reverse order of creation.
World::World() : previous_(g_current) {
    g_current = this;
    activeScene_ = CreateScene("Untitled");
}

World::~World() {
    // Free everything without hooks: the run is over.
    for (auto& r : routines_)
        if (r->root) r->root.destroy();
    routines_.clear();
    constructing_ = 1;
    // Roots are copied because FreeObject reorders objects_ and edits the root lists while it
    // works.
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (!o->transform().parent()) roots.push_back(o.get());
    for (GameObject* r : roots) FreeObject(*r);
    objects_.clear();
    // Last made first, each out of the list before it goes: a subsystem that looks another
    // up while it is destroyed finds only live ones.
    while (!subsystems_.empty()) {
        std::unique_ptr<Subsystem> last = std::move(subsystems_.back());
        subsystems_.pop_back();
        foundSubsystems_.clear();
        last.reset();
    }
    // Restored only now, so destructors run above still reach this World through Current().
    g_current = previous_;
    // Saves made during the run's last frames reach the disk before the run is over.
    BackgroundFileWriter::Flush();
}

// The count is shared by all worlds, and being atomic it gives no two callers the same slot, even
// on different threads.
std::size_t World::NextSubsystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

World& World::Current() {
    if (!g_current) {
        // The constructor makes this fallback current, so HasCurrent() is true from then on.
        static World fallback;  // keeps free functions safe before an App or test makes one
        return fallback;
    }
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- frame

void World::Step(double unscaledDt) {
    FrameIo::Scope frame;
    TimeState& t = time_;
    ++t.frameCount;
    // The cap limits game time only; unscaled time takes the full value. With a maximum of 0.1 and
    // timeScale 0.5, a frame of 0.3 s moves the game by 0.05 s.
    double scaled = std::min(unscaledDt, t.maximumDeltaTime) * t.timeScale;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    t.deltaTime = scaled;

    // 1. input and work handed over from other threads
    MainThread::Drain();
    for (auto& s : subsystems_) s->BeginFrame();

    // 2. physics steps while the game time allows
    if (t.timeScale > 0) {
        t.fixedAccumulator += scaled;
        int steps = 0;
        // With a fixed step of 0.02 and 0.05 gathered, two steps run and 0.01 stays for the next
        // frame. The 1e-9 accepts a sum that rounding left just short of a step.
        while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && steps < 10) {
            t.fixedAccumulator -= t.fixedDeltaTime;
            ++steps;
            t.inFixedStep = true;
            RunList(1, &Component::FixedUpdate);
            RunRoutines(Phase::Physics);
            for (auto& s : subsystems_) s->PhysicsStep(static_cast<float>(t.fixedDeltaTime));
            t.inFixedStep = false;
        }
        // After ten steps the remaining time is dropped, so a slow frame does not leave a debt
        // that slows the next ones too.
        if (steps == 10) t.fixedAccumulator = 0;
    }
    t.time += scaled;

    // 3. starts, then updates
    RunStarts();
    RunList(0, &Component::Update);

    // 4. routines on frames and time, delayed calls
    RunRoutines(Phase::Frame);
    RunInvokes();

    // 5. tweens
    for (auto& s : subsystems_) s->AfterUpdate(static_cast<float>(t.deltaTime), static_cast<float>(unscaledDt));

    // 6. late updates (cameras, background layers)
    RunList(2, &Component::LateUpdate);
    for (auto& s : subsystems_) s->LateFrame();

    // 7. render
    if (rendering_)
        for (auto& s : subsystems_) s->Render();

    // 8. end of frame
    RunRoutines(Phase::EndOfFrame);
    for (auto& s : subsystems_) s->EndFrame();
    // This flush takes the requests made during the frame; the one after the end-of-frame work
    // takes those made by that work.
    FlushDestroys();
    CleanRoutines();
    std::vector<std::function<void()>> work;
    // Swapped out first, so work that queues more work has it run next frame and does not change
    // the vector being walked.
    work.swap(endOfFrame_);
    for (auto& w : work) w();
    FlushDestroys();
    CompactLists();
}

// Goes by index because a hook can append to the list and move its storage. Slots keep their place
// until CompactLists, and a component disabled during the pass leaves a null that is skipped.
// After a throw the inner loop is entered again at the following slot.
void World::RunList(int list, void (Component::*hook)()) {
    static const char* names[] = {"Update", "FixedUpdate", "LateUpdate"};
    auto& l = lists_[list];
    const size_t n = l.size();  // what is enabled meanwhile waits for the next frame
    // One handler for the whole pass: a hook that throws is logged as Guard logs it, and
    // the pass goes on with the next component.
    size_t i = 0;
    Component* c = nullptr;
    while (i < n) {
        try {
            for (; i < n; ++i) {
                c = l[i];
                if (!c || !c->live_) continue;
                switch (list) {
                case 0: c->Update(); break;
                case 1: c->FixedUpdate(); break;
                case 2: c->LateUpdate(); break;
                default: (c->*hook)(); break;
                }
            }
        } catch (const std::exception& e) {
            Log::Error(TypeNameOf(*c) + "." + names[list] + " on '" + c->name() + "' failed: " + e.what());
            ++i;
        } catch (...) {
            Log::Error(TypeNameOf(*c) + "." + names[list] + " on '" + c->name() + "' failed");
            ++i;
        }
    }
}

// Repeats until nothing is pending, so a component enabled by another's Start gets its own Start
// before this frame's updates. Clearing startPending_ first lets GoLive queue a component again
// that was disabled while it waited.
void World::RunStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startPending_ = false;
            if (!c->live_ || c->started_) continue;
            c->started_ = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

// Closes the gaps in place, keeping the order, and rewrites listIndex_, by which GoDead finds the
// slot: [A, null, C] becomes [A, C] and C's index goes from 2 to 1. It must not run during
// RunList, whose positions it would shift.
void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int li = 0; li < 3; ++li) {
        auto& l = lists_[li];
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[w] = l[r];
            l[w]->listIndex_[li] = static_cast<std::int32_t>(w);
            ++w;
        }
        l.resize(w);
    }
}

// ---------------------------------------------------------------- activation

void World::GoLive(Component& c) {
    // live_ is set before OnEnable, so a hook that leads back here returns at once. Bits 0, 1 and
    // 2 of callbacks_ choose the Update, FixedUpdate and LateUpdate lists: a value of 5 joins the
    // first and the last.
    if (c.live_ || c.destroying_) return;
    c.live_ = true;
    ++hierarchyVersion_;
    for (int li = 0; li < 3; ++li) {
        if (!(c.callbacks_ & (1u << li))) continue;
        c.listIndex_[li] = static_cast<std::int32_t>(lists_[li].size());
        lists_[li].push_back(&c);
    }
    if (!c.started_ && !c.startPending_) {
        c.startPending_ = true;
        pendingStart_.emplace_back(&c);
    }
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

// Slots are nulled rather than erased, since RunList may be walking the list right now. A pending
// Start stays queued, and RunStarts passes over the component if it is still off by then.
void World::GoDead(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    ++hierarchyVersion_;
    for (int li = 0; li < 3; ++li) {
        if (c.listIndex_[li] < 0) continue;
        lists_[li][static_cast<size_t>(c.listIndex_[li])] = nullptr;
        c.listIndex_[li] = -1;
        listsDirty_ = true;
    }
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

// Parents come before children, and each component gets Awake and then OnEnable before the next
// has its turn. Awake is sent once, also to a disabled component on an active object; only GoLive
// asks for SelfEnabled.
void World::Activate(GameObject& target) {
    if (constructing_ > 0 || target.destroying_) return;
    // An Awake may destroy its own object at once; stop touching it then.
    const Ref<GameObject> self(&target);
    std::vector<Ref<Component>> comps;
    for (auto& c : target.components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        GameObject* go = self.get();
        if (!go) return;
        Component* c = ref.get();
        if (!c || c->destroying_ || !go->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(*c, "Awake", [&] { c->Awake(); });
        }
        // Looked up again because Awake may have destroyed the component or its object, or
        // switched either off.
        c = ref.get();
        go = self.get();
        if (c && go && c->SelfEnabled() && go->activeInHierarchy()) GoLive(*c);
    }
    GameObject* go = self.get();
    if (!go) return;
    // Held as Refs, since hooks of one child can destroy or move its siblings.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : go->transform().children()) children.emplace_back(&t->gameObject());
    for (auto& ref : children)
        if (GameObject* child = ref.get(); child && child->activeSelf_ && child->activeInHierarchy()) Activate(*child);
}

// Routines are stopped for good and do not resume on reactivation. Delayed calls stay queued and
// still come due on an inactive object.
void World::Deactivate(GameObject& go) {
    for (auto& c : go.components_) {
        StopRoutines(*c);
        if (c->live_) GoDead(*c);
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* t : go.transform().children()) children.emplace_back(&t->gameObject());
    for (auto& ref : children)
        if (GameObject* child = ref.get()) Deactivate(*child);
}

// Callers pass the state from before their change, and hooks run only when it flipped. An object
// moved between two active parents gets none.
void World::OnActiveChanged(GameObject& go, bool wasActive) {
    ++hierarchyVersion_;
    if (constructing_ > 0) return;
    bool now = go.activeInHierarchy();
    if (!wasActive && now) Activate(go);
    else if (wasActive && !now) Deactivate(go);
}

// On an inactive object nothing is sent yet; Activate sends Awake later because awoken_ is still
// false. The Ref notices a component that destroyed itself in Awake.
void World::OnComponentAttached(Component& c) {
    if (constructing_ > 0) return;
    GameObject& go = c.gameObject();
    if (!go.activeInHierarchy()) return;
    c.awoken_ = true;
    Ref<Component> ref(&c);
    Guard(c, "Awake", [&] { c.Awake(); });
    if (ref && c.SelfEnabled() && go.activeInHierarchy()) GoLive(c);
}

void World::OnBehaviourSwitched(Component& c) {
    // A component that has not had Awake is left to Activate, which keeps Awake ahead of OnEnable.
    if (constructing_ > 0 || !c.awoken_ || c.destroying_) return;
    bool want = c.SelfEnabled() && c.gameObject().activeInHierarchy();
    if (want && !c.live_) GoLive(c);
    else if (!want && c.live_) GoDead(c);
}

// Construction nests: an inner end only lowers the count and leaves its roots alone, and the
// outermost one activates the roots it is given. Until then the activation functions return early,
// so their hooks do not see a half-built tree.
void World::EndConstruction(const std::vector<GameObject*>& roots) {
    if (constructing_ > 0) --constructing_;
    if (constructing_ > 0) return;
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* go = r.get(); go && go->activeInHierarchy()) Activate(*go);
}

// ---------------------------------------------------------------- scenes and objects

int World::CreateScene(std::string name) {
    // Handles count up and are not reused, so one kept after UnloadScene finds nothing rather than
    // another scene.
    int h = nextSceneHandle_++;
    scenes_.push_back(SceneRecord{h, std::move(name), {}});
    return h;
}

World::SceneRecord* World::FindScene(int handle) {
    // The persistent scene is kept outside scenes_, which is why LoadedScenes does not list it.
    if (handle == GameObject::kPersistentScene) return &persistentScene_;
    for (auto& s : scenes_)
        if (s.handle == handle) return &s;
    return nullptr;
}

const World::SceneRecord* World::FindScene(int handle) const {
    return const_cast<World*>(this)->FindScene(handle);
}

std::string World::SceneName(int handle) const {
    const SceneRecord* s = FindScene(handle);
    return s ? s->name : std::string();
}

std::vector<int> World::LoadedScenes() const {
    std::vector<int> out;
    for (auto& s : scenes_) out.push_back(s.handle);
    return out;
}

std::vector<GameObject*> World::RootObjects(int handle) const {
    const SceneRecord* s = FindScene(handle);
    return s ? s->roots : std::vector<GameObject*>{};
}

void World::UnloadScene(int handle) {
    SceneRecord* s = FindScene(handle);
    if (!s || handle == GameObject::kPersistentScene) return;
    // Subsystems are told while the scene's objects still exist.
    for (auto& sub : subsystems_) sub->SceneUnloading(handle);
    // Taken out first, so freeing each root does not search the list.
    std::vector<Ref<GameObject>> roots(s->roots.begin(), s->roots.end());
    s->roots.clear();
    for (auto& r : roots)
        if (GameObject* go = r.get()) DestroyObjectNow(*go);
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& rec) { return rec.handle == handle; }),
                  scenes_.end());
    // CreateObject puts parentless objects into the active scene, so another scene must take over,
    // a new empty one if none is left.
    if (activeScene_ == handle) activeScene_ = scenes_.empty() ? CreateScene("Untitled") : scenes_.front().handle;
}

void World::AtEndOfFrame(std::function<void()> work) { endOfFrame_.push_back(std::move(work)); }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // Must match the object's slot in objects_; FreeObject uses it to remove the object without a
    // search.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    go->transform_ = tr;
    go->scene_ = parent ? parent->scene_ : activeScene_;
    {
        ++constructing_;  // the transform needs no hooks
        go->Attach(std::move(t), 0);
        --constructing_;
    }
    // Marked as awake so that Activate does not send Awake to the transform.
    tr->awoken_ = true;
    if (parent) {
        tr->parent_ = &parent->transform();
        tr->Touch();
        parent->transform().children_.push_back(tr);
    } else {
        AddRoot(*go);
    }
    return go;
}

void World::AddRoot(GameObject& go) {
    ++hierarchyVersion_;
    if (SceneRecord* s = FindScene(go.scene_)) s->roots.push_back(&go);
}

void World::RemoveRoot(GameObject& go) {
    ++hierarchyVersion_;
    if (SceneRecord* s = FindScene(go.scene_)) s->roots.erase(std::remove(s->roots.begin(), s->roots.end(), &go), s->roots.end());
}

// An object that is not among the roots gets the length of the list, and one whose scene is not
// found gets 0.
int World::RootIndex(const GameObject& go) const {
    const SceneRecord* s = FindScene(go.scene_);
    if (!s) return 0;
    auto it = std::find(s->roots.begin(), s->roots.end(), &go);
    return static_cast<int>(it - s->roots.begin());
}

void World::SetSceneRecursive(GameObject& go, int handle) {
    go.scene_ = handle;
    for (Transform* c : go.transform().children()) SetSceneRecursive(c->gameObject(), handle);
}

void World::OnReparent(GameObject& go, GameObject* newParent) {
    // Called after go has left its old parent's child list, before it joins the new one.
    ++hierarchyVersion_;
    // SetParent has already detached go, so this also runs for a former child, where the search
    // removes nothing. It must come before the scene changes, because RemoveRoot looks in the
    // scene that go still names.
    if (!go.transform().parent()) RemoveRoot(go);
    if (newParent) {
        SetSceneRecursive(go, newParent->scene_);
    } else {
        AddRoot(go);
    }
}

// Moves the whole tree: asking for a child takes its root and everything below it. RemoveRoot has
// to run while scene_ still names the old scene.
void World::MakePersistent(GameObject& go) {
    GameObject* root = &go.transform().root().gameObject();
    if (root->scene_ == GameObject::kPersistentScene) return;
    RemoveRoot(*root);
    SetSceneRecursive(*root, GameObject::kPersistentScene);
    AddRoot(*root);
}

// ---------------------------------------------------------------- destroy

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    if (auto* tr = dynamic_cast<Transform*>(target)) target = &tr->gameObject();
    // Slot and generation are kept instead of the pointer, so a target destroyed earlier is passed
    // over by FlushDestroys. At time 5 a delay of 2 gives due 7; a negative delay counts as 0.
    // Delays are in game time and wait while timeScale is 0.
    destroyQueue_.push_back({target->HandleSlot(), target->HandleGeneration(), time_.time + std::max(0.f, delay)});
}

void World::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* tr = dynamic_cast<Transform*>(target)) target = &tr->gameObject();
    if (auto* go = dynamic_cast<GameObject*>(target)) DestroyObjectNow(*go);
    else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(*c);
}

// The queue is replaced before anything is destroyed, so requests made by OnDestroy hooks join the
// new queue and wait for the next flush.
void World::FlushDestroys() {
    if (destroyQueue_.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (auto& d : destroyQueue_) (d.due <= time_.time ? due : later).push_back(d);
    destroyQueue_.swap(later);
    for (auto& d : due)
        if (Object* o = Object::Resolve(d.slot, d.generation)) DestroyImmediate(o);
}

// destroying_ is set first, so hooks cannot start a second destruction or enable the component
// again. OnDisable precedes OnDestroy, and the memory goes last. A transform cannot go alone and
// takes its whole object with it.
void World::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    if (dynamic_cast<Transform*>(&c)) {
        DestroyObjectNow(c.gameObject());
        return;
    }
    c.destroying_ = true;
    if (c.live_) GoDead(c);
    StopRoutines(c);
    CancelInvokes(c, {});
    if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    auto& comps = c.gameObject().components_;
    // Searched only after the hooks, which may have changed the list. owned keeps the component
    // alive past the erase, so c can still be used to reach its object.
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() != &c) continue;
        std::unique_ptr<Component> owned = std::move(*it);
        comps.erase(it);
        ++c.gameObject().componentsVersion_;
        break;  // owned frees the component here
    }
}

// Works in passes over the whole tree: mark all, disable all, send OnDestroy to all, then free. An
// OnDestroy hook thus runs after the OnDisable hooks and before FreeObject releases the tree.
void World::DestroyObjectNow(GameObject& go) {
    if (go.destroying_) return;
    std::vector<GameObject*> all;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        all.push_back(&g);
        for (Transform* c : g.transform().children()) collect(c->gameObject());
    };
    collect(go);
    bool active = go.activeInHierarchy();
    for (GameObject* g : all) g->destroying_ = true;
    if (active) {
        for (GameObject* g : all)
            for (auto& c : g->components_) {
                StopRoutines(*c);
                if (c->live_) GoDead(*c);
            }
    }
    for (GameObject* g : all)
        for (auto& c : g->components_) {
            c->destroying_ = true;
            StopRoutines(*c);
            CancelInvokes(*c, {});
            if (c->awoken_ && !dynamic_cast<Transform*>(c.get())) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    FreeObject(go);
}

// Sends no hooks and gathers the tree itself, because the World's destructor calls it directly.
// Children come before parents in the list, and gathering ends before the first object is freed.
void World::FreeObject(GameObject& go) {
    Transform& tr = go.transform();
    if (tr.parent()) tr.Detach();
    else RemoveRoot(go);
    std::vector<GameObject*> all;
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        for (Transform* c : g.transform().children()) collect(c->gameObject());
        all.push_back(&g);
    };
    collect(go);
    for (GameObject* g : all) {
        // Does by hand what GoDead does to the lists, without OnDisable.
        for (auto& c : g->components_) {
            c->live_ = false;
            for (int li = 0; li < 3; ++li)
                if (c->listIndex_[li] >= 0) {
                    lists_[li][static_cast<size_t>(c->listIndex_[li])] = nullptr;
                    c->listIndex_[li] = -1;
                    listsDirty_ = true;
                }
        }
        g->transform_->children_.clear();
        g->transform_->parent_ = nullptr;
        g->transform_->Touch();
        size_t idx = g->worldIndex_;
        std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
        // The last object fills the gap, so removal needs no shifting: with 5 objects and idx 1,
        // the one at 4 moves to 1 and takes worldIndex_ 1. The order of objects_ is therefore not
        // the order of creation.
        if (idx + 1 != objects_.size()) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();
    }
}

// ---------------------------------------------------------------- routines

CoroutineId World::StartRoutine(Component& owner, Coroutine routine) {
    // Release hands over the handle, so this function must either store it in a Routine or destroy
    // it. A result of 0 means nothing was started.
    Coroutine::Handle h = routine.Release();
    if (!h) return 0;
    if (owner.destroying_ || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive");
        h.destroy();
        return 0;
    }
    auto r = std::make_unique<Routine>();
    r->id = nextRoutineId_++;
    r->owner = Ref<Component>(&owner);
    r->ownerRaw = &owner;
    r->root = h;
    // Stays valid if the first step starts further routines and routines_ grows, since the vector
    // holds pointers.
    Routine* raw = r.get();
    routines_.push_back(std::move(r));
    CoroutineId id = raw->id;
    // The first step runs now, inside the caller.
    if (StepRoutine(*raw, Phase::Frame)) raw->finished = true;
    return id;
}

// Only sets a flag, because the routine may be the one running now and its frame cannot be
// destroyed under it.
void World::StopRoutine(CoroutineId id) {
    for (auto& r : routines_)
        if (r->id == id) r->stopped = true;
}

void World::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->ownerRaw == &owner) r->stopped = true;
}

bool World::StepRoutine(Routine& r, Phase phase) {
    // Returns true when the routine has finished.
    for (;;) {
        if (r.stopped || !r.owner) return false;
        Coroutine::Handle h = r.root;
        // Only the innermost routine can be resumed; the outer ones wait for it to end.
        while (h.promise().wait.kind == CoroutineWait::Kind::Nested)
            h = Coroutine::Handle::from_address(h.promise().wait.nested.address());
        CoroutineWait& w = h.promise().wait;
        const std::int64_t frame = time_.frameCount;
        bool ready = false;
        switch (w.kind) {
        case CoroutineWait::Kind::None: ready = true; break;
        // The frame test keeps a wait from ending in the frame it stores: one stored with frame 7
        // is ready in frame 8 at the earliest, even for zero seconds. The 1e-9 covers rounding, as
        // ten additions of 0.1 give slightly less than 1.
        case CoroutineWait::Kind::NextFrame: ready = phase == Phase::Frame && frame > w.frame; break;
        case CoroutineWait::Kind::GameSeconds: ready = phase == Phase::Frame && frame > w.frame && time_.time + 1e-9 >= w.until; break;
        case CoroutineWait::Kind::RealSeconds: ready = phase == Phase::Frame && frame > w.frame && time_.unscaledTime + 1e-9 >= w.until; break;
        case CoroutineWait::Kind::PhysicsStep: ready = phase == Phase::Physics; break;
        case CoroutineWait::Kind::EndOfFrame: ready = phase == Phase::EndOfFrame; break;
        case CoroutineWait::Kind::Until: ready = phase == Phase::Frame && frame > w.frame && w.condition && w.condition(); break;
        case CoroutineWait::Kind::Nested: break;
        }
        if (!ready) return false;
        // Cleared before resuming, so a wait found afterwards is one the routine has just set.
        w = CoroutineWait{};
        ++routineDepth_;
        h.resume();
        --routineDepth_;
        if (!h.promise().done) {
            // Awaiting a new inner routine: start it now; any other wait ends this step.
            if (h.promise().wait.kind == CoroutineWait::Kind::Nested) continue;
            return false;
        }
        if (h == r.root) return true;
        // An inner routine ended: its parent goes on in the same step.
        Coroutine::Handle parent = Coroutine::Handle::from_address(h.promise().parent.address());
        // Without its nested wait the parent has Kind::None, which counts as ready, so the loop
        // resumes it at once.
        parent.promise().wait = CoroutineWait{};
    }
}

// The count is taken first: a routine started during the pass has already had its first step in
// StartRoutine and waits for a later pass.
void World::RunRoutines(Phase phase) {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine* r = routines_[i].get();
        if (r->finished || r->stopped) continue;
        if (StepRoutine(*r, phase)) r->finished = true;
    }
}

// Does nothing while a routine is on the call stack, since its frame could be among those
// destroyed. Frames are destroyed after the swap, so the destructors of their locals find
// routines_ complete.
void World::CleanRoutines() {
    if (routineDepth_ > 0) return;
    auto dead = [](const std::unique_ptr<Routine>& r) { return r->finished || r->stopped || !r->owner; };
    if (std::none_of(routines_.begin(), routines_.end(), dead)) return;  // most frames: nothing to rebuild
    std::vector<std::unique_ptr<Routine>> keep;
    keep.reserve(routines_.size());
    std::vector<std::unique_ptr<Routine>> drop;
    for (auto& r : routines_) (dead(r) ? drop : keep).push_back(std::move(r));
    routines_.swap(keep);
    for (auto& r : drop)
        if (r->root) r->root.destroy();
}

// ---------------------------------------------------------------- delayed calls

void World::AddInvoke(Component& target, std::string method, double delay, double rate) {
    auto inv = std::make_unique<Invocation>();
    inv->target = Ref<Component>(&target);
    inv->targetRaw = &target;
    inv->method = std::move(method);
    // A negative delay counts as 0. The call is made by RunInvokes, not from here, even when it is
    // due at once.
    inv->due = time_.time + std::max(0.0, delay);
    inv->rate = rate;
    invokes_.push_back(std::move(inv));
}

// An empty name matches each call of the target. Entries are only flagged, as RunInvokes may be
// walking the list.
void World::CancelInvokes(const Component& target, std::string_view method) {
    for (auto& i : invokes_)
        if (i->targetRaw == &target && (method.empty() || i->method == method)) i->cancelled = true;
}

bool World::HasInvoke(const Component& target, std::string_view method) const {
    for (auto& i : invokes_)
        if (!i->cancelled && i->targetRaw == &target && i->target && (method.empty() || i->method == method)) return true;
    return false;
}

void World::RunInvokes() {
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation* inv = invokes_[i].get();
        if (inv->cancelled || inv->due > time_.time + 1e-9) continue;
        Component* c = inv->target.get();
        if (!c) { inv->cancelled = true; continue; }
        // Settled before the call, so the method can cancel its own repeat. The next time counts
        // from due, not from now: due 1.0 with rate 0.5, called at 1.02, is next due at 1.5. A
        // late call catches up by one call per frame.
        if (inv->rate > 0) inv->due += inv->rate;
        else inv->cancelled = true;
        if (!CallMethod(*c, inv->method, {}))
            Log::Warning("Trying to Invoke method: " + TypeNameOf(*c) + "." + inv->method + " couldn't be called.");
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& i) { return i->cancelled || !i->target; }),
                   invokes_.end());
}

// False means there is no type data, no such method, an invoke that returned false, or one that
// threw; Guard has already logged the last case.
bool World::CallMethod(Component& target, std::string_view method, const std::any& arg) {
    const reflect::TypeInfo* type = target.Type();
    if (!type) return false;
    const reflect::MethodInfo* m = type->FindMethod(method);
    if (!m) return false;
    bool ok = false;
    // The view need not end in a null character, so a string is made; it lives until Guard
    // returns.
    Guard(target, std::string(method).c_str(), [&] { ok = m->invoke(target, arg); });
    return ok;
}

// ---------------------------------------------------------------- app notifications

namespace {
// The live components are gathered first because hooks may add or destroy objects. One destroyed
// meanwhile is skipped, but one merely disabled by an earlier hook is still called.
template <class Fn>
void ForEachLive(const std::vector<std::unique_ptr<GameObject>>& objects, Fn&& fn) {
    std::vector<Ref<Component>> live;
    for (auto& o : objects)
        for (auto& c : o->components())
            if (c->IsLive()) live.emplace_back(c.get());
    for (auto& r : live)
        if (Component* c = r.get()) fn(*c);
}
} // namespace

void World::SendApplicationPause(bool paused) {
    ForEachLive(objects_, [&](Component& c) { Guard(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
    // The app may be stopped in the background: what was saved must be on the disk.
    if (paused) BackgroundFileWriter::Flush();
}
void World::SendApplicationFocus(bool focused) {
    ForEachLive(objects_, [&](Component& c) { Guard(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
}
void World::SendApplicationQuit() {
    ForEachLive(objects_, [&](Component& c) { Guard(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    // Comes after the hooks, so saves they hand to the writer are flushed too.
    BackgroundFileWriter::Flush();
}

} // namespace engine
