/*
 * Checks that the event manager maps each game event to its own subscriber list and that the lists
 * stay usable while handlers come and go. Tests subscribe lambdas or a listening component, raise
 * events through TriggerEvent, and compare counters or call logs. The events are static and shared
 * by all tests, so the fixture empties them after each one. Several tests change the list in the
 * middle of a raise, where the order of subscription decides what runs.
 */
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "gameplay/EventManager.h"

#include <map>

namespace {

class EventManagerTest : public testsupport::EngineTest {
protected:
    // Handlers here capture test locals by reference and would dangle in the static events once
    // the test ends, so they are cleared before the base fixture shuts down.
    void TearDown() override {
        EventManager::ClearAll();
        EngineTest::TearDown();
    }
};

struct Raised {
    GameEvent type;
    Brackenfold::MulticastEvent<>* event;  // null: raises nothing
};

TEST_F(EventManagerTest, EachValueRaisesItsOwnEventOnly) {
    const std::vector<Raised> table = {
        {GameEvent::COIN_COLLECTED, &EventManager::OnCoinCollected},
        {GameEvent::POWERUP_COLLECTED, &EventManager::OnPowerUpCollected},
        {GameEvent::HEALTH_COLLECTED, &EventManager::OnHealthCollected},
        {GameEvent::CHECKPOINT, nullptr},
        {GameEvent::STAGE_COMPLETE, &EventManager::OnStageComplete},
        {GameEvent::HERO_DEAD, &EventManager::OnHeroDead},
        {GameEvent::BONUS_COLLECTED, &EventManager::OnBousItemCollected},
        {GameEvent::HAZARD_COLLECTED, &EventManager::OnHazardCollected},
        {GameEvent::COIN_REGISTERED, &EventManager::OnCoinRegistered},
        {GameEvent::MAGNET_COLLECTED, &EventManager::OnMagnetCollected},
        {GameEvent::SHIELD_COLLECTED, &EventManager::OnShieldCollected},
        {GameEvent::MULTIPLIER_X2_COLLECTED, &EventManager::OnMultiplierTwoCollected},
        {GameEvent::MULTIPLIER_X4_COLLECTED, &EventManager::OnMultiplierFourCollected},
        {GameEvent::HERO_SPAWNED, &EventManager::OnHeroRespawn},
        {static_cast<GameEvent>(14), nullptr},
        {static_cast<GameEvent>(-1), nullptr},
    };
    // Keyed by the address of the event, so a raise that reaches the wrong list shows up as a
    // different key.
    std::map<const void*, int> counts;
    for (const Raised& r : table)
        if (r.event) r.event->Add([&counts, e = r.event] { ++counts[e]; });
    int checkpoints = 0;
    // The checkpoint handler takes a position, so it is counted apart from the table; TriggerEvent
    // carries none and must leave it untouched.
    EventManager::OnCheckPoint.Add([&](engine::Vector3) { ++checkpoints; });

    for (const Raised& r : table) {
        counts.clear();
        EventManager::TriggerEvent(r.type);
        if (r.event) {
            // Comparing the whole map proves both halves: this event ran once, and no other event
            // in the table ran.
            EXPECT_EQ(counts, (std::map<const void*, int>{{r.event, 1}})) << static_cast<int>(r.type);
        } else {
            EXPECT_TRUE(counts.empty()) << static_cast<int>(r.type);
        }
    }
    EXPECT_EQ(checkpoints, 0);
    EventManager::TriggerCheckPoint({1, 2, 3});
    EXPECT_EQ(checkpoints, 1);
}

TEST_F(EventManagerTest, HazardIsLoggedEvenWithoutListeners) {
    EventManager::TriggerEvent(GameEvent::HAZARD_COLLECTED);
    EventManager::TriggerEvent(GameEvent::COIN_COLLECTED);
    // The exact match also shows that collecting a coin adds no log line.
    EXPECT_EQ(log->Lines(), (std::vector<std::string>{"TRIGGER HAZARD ACTIVATED"}));
}

TEST_F(EventManagerTest, HandlersChangedDuringARaiseDoNotBreakIt) {
    auto& event = EventManager::OnHeroDead;
    std::vector<std::string> calls;
    // The handlers capture these ids by reference, because Add returns them only after the lambda
    // is made; by the time of the raise they hold the real values.
    Brackenfold::SubscriptionId self = 0, later = 0;
    self = event.Add([&] {
        calls.push_back("self");
        event.Remove(self);
    });
    event.Add([&] {
        calls.push_back("remover");
        event.Remove(later);
        event.Add([&] { calls.push_back("added"); });
    });
    later = event.Add([&] { calls.push_back("later"); });
    event.Add([&] { calls.push_back("last"); });

    EventManager::TriggerEvent(GameEvent::HERO_DEAD);
    // Removing itself must not make "self" skip the next handler, "later" is removed before its
    // turn, and "added" waits for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover", "last"}));
    calls.clear();
    EventManager::TriggerEvent(GameEvent::HERO_DEAD);
    // The remover runs again, finds "later" already gone and adds a second "added", which stays
    // silent until a further raise; that is why the name appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "last", "added"}));
}

// Listens like a scene component: method handlers, plus a scoped one that ends with it.
class CoinListener : public engine::Behaviour {
public:
    void OnEnable() override { EventManager::OnCoinCollected.Add(this, &CoinListener::Counted); }
    void OnDisable() override { EventManager::OnCoinCollected.Remove(this, &CoinListener::Counted); }
    void Awake() override {
        // Subscribed for the component's whole life rather than while enabled, so OnDisable does
        // not end it.
        scoped = {EventManager::OnHeroRespawn, [this] { ++respawns; }};
    }
    void Counted() { ++coins; }
    int coins = 0;
    int respawns = 0;
    // Declared after the counters and so destroyed before them: the subscription ends while the
    // fields its handler writes still exist.
    EventManager::HeroSpawnedHandler::Scoped scoped;
};

TEST_F(EventManagerTest, ListenersUnsubscribeWhenDisabledOrDestroyed) {
    auto* go = engine::GameObject::Create("Listener");
    auto* listener = go->AddComponent<CoinListener>();
    // A second subscription of the same handler runs twice; one removal takes one off.
    EventManager::OnCoinCollected.Add(listener, &CoinListener::Counted);
    EventManager::TriggerEvent(GameEvent::COIN_COLLECTED);
    // OnEnable added the handler once and the line above again, so one coin counts twice. The
    // removal below takes one off and OnDisable the other, which keeps the count at 2 after the
    // next raise.
    EXPECT_EQ(listener->coins, 2);
    EXPECT_TRUE(EventManager::OnCoinCollected.Remove(listener, &CoinListener::Counted));
    go->SetActive(false);
    EventManager::TriggerEvent(GameEvent::COIN_COLLECTED);
    EXPECT_EQ(listener->coins, 2);
    EXPECT_FALSE(EventManager::OnCoinCollected.Remove(listener, &CoinListener::Counted));

    EventManager::TriggerEvent(GameEvent::HERO_SPAWNED);
    // The object is inactive by now, yet the scoped handler still runs; only destroying the
    // component ends it.
    EXPECT_EQ(listener->respawns, 1);
    engine::GameObject::DestroyImmediate(go);
    EXPECT_FALSE(EventManager::OnHeroRespawn.HasHandlers());
    EventManager::TriggerEvent(GameEvent::HERO_SPAWNED);  // nothing left to call
}

TEST_F(EventManagerTest, ListenerDestroyedByAnEarlierHandlerIsNotCalled) {
    auto* go = engine::GameObject::Create("Listener");
    auto* listener = go->AddComponent<CoinListener>();
    // Runs before the listener's handler in the same raise and frees the object that handler would
    // use.
    EventManager::OnHeroRespawn.Add([&] { engine::GameObject::DestroyImmediate(go); });
    EventManager::OnHeroRespawn.Add([&] {});  // keeps the list non-empty behind it
    // The listener's scoped handler was added first; move it behind the destroyer.
    listener->scoped = {EventManager::OnHeroRespawn, [listener] { ++listener->respawns; }};
    EventManager::TriggerEvent(GameEvent::HERO_SPAWNED);  // must not touch the freed listener
    // Three handlers were subscribed before the raise; the listener's went with its object, which
    // leaves the destroyer and the empty one.
    EXPECT_EQ(EventManager::OnHeroRespawn.Count(), 2u);
}

} // namespace
