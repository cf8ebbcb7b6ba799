/*
 * Steps the engine frame by frame and checks when coroutines, delayed calls and physics steps run.
 * A behaviour writes a log line around each wait, and the tests read that log between steps. The
 * frame counts rest on a frame of 1/60 s and a physics step of 0.02 s: 60 frames are one second
 * and 50 physics steps.
 */
#include "ProbeTypes.h"
#include "support/EngineTest.h"

#include "engine/core/Time.h"

using namespace engine;
using coretest::Probe;

namespace {

// The routines use members of this after they resume, so none may resume once the component is
// gone.
class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    Coroutine GameWait() {
        log.push_back("game:begin");
        co_await WaitForSeconds(1.0);
        log.push_back("game:end");
    }
    Coroutine RealWait() {
        co_await WaitForSecondsRealtime(1.0);
        log.push_back("real:end");
    }
    Coroutine Inner() {
        log.push_back("inner:begin");
        co_await NextFrame();
        log.push_back("inner:end");
    }
    Coroutine Outer() {
        co_await Inner();
        log.push_back("outer:after-inner");
        co_await WaitForFixedUpdate();
        log.push_back("outer:physics");
        co_await WaitForEndOfFrame();
        log.push_back("outer:end-of-frame");
        // The lambda reads ready through this, so a test ends the wait by setting the flag and
        // stepping.
        co_await WaitUntil([this] { return ready; });
        log.push_back("outer:until");
    }
    // Counts before it waits: starting it gives 1, and n frames more give n + 1.
    Coroutine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
    bool ready = false;
    int ticks = 0;
};

class RoutinesTest : public testsupport::EngineTest {};

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(RoutinesTest, GameTimeWaitsStopAtTimeScaleZeroRealTimeWaitsDoNot) {
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->GameWait());
    w->StartCoroutine(w->RealWait());
    EXPECT_TRUE(Has(w->log, "game:begin"));  // the first step runs inside StartCoroutine
    Time::SetTimeScale(0);
    // 90 frames are 1.5 s, enough for the one-second real wait, while the game clock stands still.
    Step(90);
    EXPECT_TRUE(Has(w->log, "real:end"));
    EXPECT_FALSE(Has(w->log, "game:end"));
    Time::SetTimeScale(1);
    // 59 frames are 0.983 s of game time, just short of the wait; two more make 1.017 s, so
    // rounding at exactly 60 frames doesn't matter.
    Step(59);
    EXPECT_FALSE(Has(w->log, "game:end"));
    Step(2);
    EXPECT_TRUE(Has(w->log, "game:end"));
}

TEST_F(RoutinesTest, NestedRoutinesAndEveryWaitKindResumeInFrameOrder) {
    Waiter* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Outer());
    EXPECT_EQ(w->log, (std::vector<std::string>{"inner:begin"}));
    Step();  // next frame: inner ends, outer goes on in the same step and waits for physics
    EXPECT_EQ(w->log.back(), "outer:after-inner");
    // A single frame of 0.0167 s can pass without a physics step of 0.02 s; three frames cover
    // 0.05 s and so hold at least one.
    Step(3);  // a physics step, then the end of that frame
    EXPECT_TRUE(Has(w->log, "outer:physics"));
    EXPECT_TRUE(Has(w->log, "outer:end-of-frame"));
    EXPECT_FALSE(Has(w->log, "outer:until"));
    w->ready = true;
    Step();
    EXPECT_EQ(w->log.back(), "outer:until");
}

TEST_F(RoutinesTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    GameObject* go = GameObject::Create("w");
    Waiter* w = go->AddComponent<Waiter>();
    w->StartCoroutine(w->Forever());
    Step(3);
    int before = w->ticks;
    // One tick inside StartCoroutine and one in each of three frames.
    EXPECT_EQ(before, 4);
    go->SetActive(false);
    Step(3);
    go->SetActive(true);
    Step(3);
    EXPECT_EQ(w->ticks, before);  // deactivation ended it for good

    GameObject* go2 = GameObject::Create("w2");
    Waiter* w2 = go2->AddComponent<Waiter>();
    w2->StartCoroutine(w2->Forever());
    GameObject::Destroy(go2);
    Step(3);  // no use of the freed component
    SUCCEED();
}

TEST_F(RoutinesTest, MessagesGoUpTheHierarchyAndDelayedCallsRunByName) {
    Probe::Register();
    GameObject* root = GameObject::Create("root");
    Probe* rootProbe = root->AddComponent<Probe>();
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    Probe* leafProbe = leaf->AddComponent<Probe>();

    EXPECT_TRUE(leaf->SendMessageUpwards("Say", std::string("hello")));
    EXPECT_EQ(rootProbe->lastMessage, "hello");
    EXPECT_EQ(leafProbe->lastMessage, "hello");
    // Nothing on mid takes the message, so the true result comes from root above it.
    EXPECT_TRUE(mid->SendMessageUpwards("Ping"));
    EXPECT_EQ(rootProbe->lastMessage, "Ping");
    EXPECT_EQ(leafProbe->lastMessage, "hello");  // not downwards
    EXPECT_FALSE(mid->SendMessage("Ping"));       // mid has no receiver

    rootProbe->Invoke("Tick", 0.5f);
    EXPECT_TRUE(rootProbe->IsInvoking("Tick"));
    // The call is due after 30 frames: 29 are too few, and 31 leave a frame for rounding.
    Step(29);
    EXPECT_EQ(rootProbe->counter, 0);
    Step(2);
    EXPECT_EQ(rootProbe->counter, 1);
    EXPECT_FALSE(rootProbe->IsInvoking("Tick"));

    rootProbe->InvokeRepeating("Tick", 0.f, 0.25f);
    // 31 frames are 0.517 s, past the third call at 0.5 s and well before the next at 0.75 s.
    Step(31);
    EXPECT_EQ(rootProbe->counter, 4);  // at 0, 0.25 and 0.5 s (plus the one before)
    rootProbe->CancelInvoke("Tick");
    Step(60);
    EXPECT_EQ(rootProbe->counter, 4);

    // An unknown name must end in a log line. The check follows a step, so it holds whether the
    // name is looked up now or when the call comes due.
    rootProbe->Invoke("NoSuchMethod", 0.f);
    Step();
    EXPECT_TRUE(log->Contains("NoSuchMethod"));
}

TEST_F(RoutinesTest, TimeScaleZeroStopsPhysicsStepsAndGameTime) {
    class Counter : public Behaviour {
    public:
        int fixed = 0;
        void FixedUpdate() override { ++fixed; }
    };
    Counter* c = GameObject::Create("c")->AddComponent<Counter>();
    Step(60);
    EXPECT_EQ(c->fixed, 50);  // 1 s at the 0.02 s step
    Time::SetTimeScale(0);
    float t = Time::time();
    Step(60);
    EXPECT_EQ(c->fixed, 50);
    EXPECT_FLOAT_EQ(Time::time(), t);
}

} // namespace
