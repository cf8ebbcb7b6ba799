/*
 * Checks the order in which the engine calls component hooks, and which objects survive or can be
 * found as they are deactivated, destroyed or carried across scene loads. Probe components append
 * "name:Hook" entries to one shared event list; tests step the world and then compare positions in
 * that list or its exact content. Because the list is shared, it is emptied before each test, and
 * again within a test where only later events matter. A second component that throws on purpose
 * shows that one failing hook does not stop the others.
 */
#include "ProbeTypes.h"
#include "support/EngineTest.h"

#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

using namespace engine;
using coretest::Events;
using coretest::Probe;
using nlohmann::json;

namespace {

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so the clear below also drops events logged while it set
        // up.
        EngineTest::SetUp();
        Probe::Register();
        Events().clear();
    }
    // Position of the first matching event, or -1 when it never happened.
    static long IndexOf(const std::string& e) {
        auto it = std::find(Events().begin(), Events().end(), e);
        return it == Events().end() ? -1 : it - Events().begin();
    }
};

json ProbeObject(const std::string& name, bool active = true, json children = json::array()) {
    return {{"name", name}, {"active", active}, {"components", {{{"type", "Probe"}}}}, {"children", children}};
}

TEST_F(LifecycleTest, LoadedSceneRunsCreationBeforeStartAndSkipsInactiveObjects) {
    WriteScene("A", {{"objects", {ProbeObject("a"), ProbeObject("b", true, {ProbeObject("b.child")}), ProbeObject("off", false, {ProbeObject("off.child")})}}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("A"));
    Step();

    // Starting values lie outside the range of real positions, so the first event found replaces
    // them.
    long lastCreation = -1, firstStart = 1 << 30;
    for (const char* n : {"a", "b", "b.child"}) {
        lastCreation = std::max({lastCreation, IndexOf(std::string(n) + ":Awake"), IndexOf(std::string(n) + ":OnEnable")});
        long start = IndexOf(std::string(n) + ":Start");
        ASSERT_GE(start, 0) << n;
        firstStart = std::min(firstStart, start);
        EXPECT_LT(start, IndexOf(std::string(n) + ":Update")) << n;
        EXPECT_LT(IndexOf(std::string(n) + ":Awake"), IndexOf(std::string(n) + ":OnEnable")) << n;
    }
    // Stronger than the order within one object: the last Awake or OnEnable among the three active
    // objects comes before the first Start.
    EXPECT_LT(lastCreation, firstStart);
    // Both inactive names contain "off" and no other name here does, so one search covers parent
    // and child.
    for (const auto& e : Events()) EXPECT_EQ(e.find("off"), std::string::npos) << e;

    // Activating the inactive object wakes it and its child; they start next frame.
    GameObject* off = nullptr;
    // Walks the world's own list because GameObject::Find passes over inactive objects.
    for (auto& o : world->Objects())
        if (o->name() == "off") off = o.get();
    ASSERT_NE(off, nullptr);
    Events().clear();
    off->SetActive(true);
    // Awake and OnEnable run inside SetActive, and the parent gets both before its child gets
    // either. The exact match also shows that Start has not run yet.
    EXPECT_EQ(Events(), (std::vector<std::string>{"off:Awake", "off:OnEnable", "off.child:Awake", "off.child:OnEnable"}));
    Step();
    EXPECT_GE(IndexOf("off:Start"), 0);
}

TEST_F(LifecycleTest, DestroyDisablesThenDestroysAtFrameEndAndHandlesReadNull) {
    GameObject* go = GameObject::Create("x");
    Probe* p = go->AddComponent<Probe>();
    Ref<Probe> handle(p);
    Ref<GameObject> goHandle(go);
    Step();
    Events().clear();

    GameObject::Destroy(go);
    EXPECT_TRUE(handle);  // deferred: still there until the frame ends
    Step();
    // The creation events were cleared above, so this is the complete teardown order.
    EXPECT_EQ(Events(), (std::vector<std::string>{"x:OnDisable", "x:OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_FALSE(goHandle);
    EXPECT_EQ(handle.get(), nullptr);

    GameObject* y = GameObject::Create("y");
    Ref<Probe> yp(y->AddComponent<Probe>());
    // Given a component, this removes it at once and leaves its object alone.
    GameObject::DestroyImmediate(yp.get());
    EXPECT_FALSE(yp);
    EXPECT_NE(GameObject::Find("y"), nullptr);  // only the component went
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndStartsWhenEnabled) {
    GameObject* go = GameObject::Create("d");
    Probe* p = go->AddComponent<Probe>();
    // Disabled before the first step, so Start has not had a chance to run.
    p->set_enabled(false);
    Step(3);
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(IndexOf("d:Start"), -1);
    p->set_enabled(true);
    Step();
    EXPECT_GE(IndexOf("d:Start"), 0);
    // Start and the first Update fall in the same frame.
    EXPECT_EQ(p->updates, 1);
}

// Throws from the hook it is told to, with an exception or with something else.
class Thrower : public Behaviour {
public:
    std::string hook;
    bool plain = true;
    int calls = 0;
    void Update() override { Maybe("Update"); }
    void FixedUpdate() override { Maybe("FixedUpdate"); }
    void LateUpdate() override { Maybe("LateUpdate"); }

private:
    void Maybe(const char* h) {
        if (hook != h) return;
        // Counted before the throw, so calls tells how often the hook was reached, not how often
        // it finished.
        ++calls;
        // An int carries no message, so the log line for this kind ends after "failed".
        if (plain) throw 7;
        throw std::runtime_error("bad " + hook);
    }
};

TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndTheOthersOfThePassStillRun) {
    // The static makes the type registration run once per process, even if the test is repeated.
    // The registered name is the one the log lines show.
    static bool once = [] {
        reflect::Type<Thrower>("Thrower").Base<Behaviour>();
        return true;
    }();
    (void)once;
    const struct {
        const char* hook;
        bool plain;
        const char* line;
    } cases[] = {
        {"Update", false, "Thrower.Update on 'first' failed: bad Update"},
        {"FixedUpdate", true, "Thrower.FixedUpdate on 'first' failed"},
        {"LateUpdate", false, "Thrower.LateUpdate on 'first' failed: bad LateUpdate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        std::vector<Thrower*> throwers;
        for (const char* name : {"first", "second"}) {
            auto* t = GameObject::Create(name)->AddComponent<Thrower>();
            t->hook = c.hook;
            t->plain = c.plain;
            throwers.push_back(t);
        }
        // Created after both throwers, so its updates show that the pass reaches components behind
        // the failing ones.
        Probe* after = GameObject::Create("after")->AddComponent<Probe>();
        // The FixedUpdate case relies on two steps of 0.02 s bringing two fixed ticks.
        Step(2, 0.02);
        EXPECT_EQ(throwers[0]->calls, 2);
        EXPECT_EQ(throwers[1]->calls, 2);  // the pass went on past the first
        EXPECT_EQ(after->updates, 2);
        // The line names 'first', so the failures of 'second' do not count: one per step, two in
        // all.
        EXPECT_EQ(log->Count(c.line), 2);
        // Removed at once, or these throwers would go on failing during the next case.
        for (Thrower* t : throwers) GameObject::DestroyImmediate(&t->gameObject());
        GameObject::DestroyImmediate(&after->gameObject());
    }
}

TEST_F(LifecycleTest, PersistentObjectsKeepTheirStateAcrossSceneLoads) {
    WriteScene("One", {{"objects", {ProbeObject("scene1")}}});
    WriteScene("Two", {{"objects", {ProbeObject("scene2")}}});
    ASSERT_TRUE(scene::SceneManager::LoadSceneNow("One"));
    GameObject* keeper = GameObject::Create("keeper");
    Probe* kp = keeper->AddComponent<Probe>();
    // A value set by hand: a keeper rebuilt by the scene load would not have it.
    kp->counter = 42;
    GameObject::DontDestroyOnLoad(keeper);
    Ref<Probe> handle(kp);

    scene::SceneManager::LoadScene("Two");  // at the end of this frame
    Step();
    // Objects of the old scene are gone after the step, while the keeper's handle still reads the
    // same component.
    EXPECT_EQ(GameObject::Find("scene1"), nullptr);
    EXPECT_NE(GameObject::Find("scene2"), nullptr);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->counter, 42);
    EXPECT_EQ(scene::SceneManager::GetActiveSceneName(), "Two");
}

TEST_F(LifecycleTest, FindByNameTagAndTypeSeeActiveObjectsOnly) {
    GameObject* a = GameObject::Create("hero");
    a->set_tag("Hero");
    a->AddComponent<Probe>();
    GameObject* b = GameObject::Create("hidden");
    b->set_tag("Hero");
    b->AddComponent<Probe>();
    // Deactivated after it has its tag and component, so being inactive is the one reason the
    // searches below miss it.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("hero"), a);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Hero").size(), 1u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Probe>().size(), 1u);
    // Passing true brings inactive objects into the search, so both probes count.
    EXPECT_EQ(GameObject::FindObjectsOfType<Probe>(true).size(), 2u);
}

} // namespace
