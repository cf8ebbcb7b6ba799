// The engine's physics step (pose sync, Box2D, contact bookkeeping and callbacks) against a
// bare Box2D world built from the same shapes: 500 dynamic bodies over 2,000 static colliders
// (100 of them triggers). Both are stepped in one run, taking turns at going first; "ratio"
// is the median over the fall-and-rest cycles of engine / bare (aim: at most 1.15).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;
using namespace engine::physics;

constexpr int kBodies = 500;
constexpr int kStatics = 2000;
constexpr int kTriggers = 100;
constexpr int kCycle = 150;  // steps before the bodies are lifted again (fall, land, rest)
constexpr float kDt = 0.02f;

// The position is the centre of the box and the size its full width and height.
struct StaticSpec {
    Vector2 position, size;
    bool trigger;
};
struct BodySpec {
    Vector2 position;
    bool circle;
};

// 1,000 ground tiles, 1,000 ledges above them; every tenth ledge is a trigger.
std::vector<StaticSpec> Statics() {
    std::vector<StaticSpec> out;
    // Centred at -0.5 and 1 high, the tiles have their tops at y = 0 and join into one floor from
    // x = -0.5 to 999.5.
    for (int i = 0; i < kStatics / 2; ++i) out.push_back({{float(i), -0.5f}, {1, 1}, false});
    for (int i = 0; i < kStatics / 2; ++i)
        out.push_back({{float(i) + 0.5f, 4.f + float(i % 3)}, {0.6f, 0.2f}, i % 10 == 0 && i / 10 < kTriggers});
    return out;
}

std::vector<BodySpec> Bodies() {
    std::vector<BodySpec> out;
    // Bodies start 2 apart and are 0.8 wide, so they don't touch at first. Body k comes down over
    // ledge 2k: body 1 at x = 2.25 meets the solid ledge from 2.2 to 2.8, while body 5 at 10.25
    // passes through the trigger ledge 10 and goes on to the ground.
    for (int i = 0; i < kBodies; ++i) out.push_back({{float(i) * 2.f + 0.25f, 10.f + float(i % 5) * 1.5f}, i % 2 == 0});
    return out;
}

// Gives the engine's callbacks a receiver on each dynamic body. The handlers only add one, so the
// time measured is that of delivering the calls, not of handling them.
class Counter : public Behaviour {
public:
    int n = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++n; }
    void OnCollisionStay2D(const Collision2D&) override { ++n; }
    void OnCollisionExit2D(const Collision2D&) override { ++n; }
    void OnTriggerEnter2D(Collider2D&) override { ++n; }
    void OnTriggerStay2D(Collider2D&) override { ++n; }
    void OnTriggerExit2D(Collider2D&) override { ++n; }
};

struct EngineScene {
    World world;
    // Entry i belongs to specs[i]; Lift relies on the two lists keeping the same order.
    std::vector<Rigidbody2D*> bodies;
    std::vector<BodySpec> specs = Bodies();
    EngineScene() {
        for (const StaticSpec& s : Statics()) {
            GameObject* go = GameObject::Create("static");
            go->transform().SetPosition({s.position.x, s.position.y, 0});
            auto* box = go->AddComponent<BoxCollider2D>();
            box->set_size(s.size);
            box->set_isTrigger(s.trigger);
        }
        for (const BodySpec& b : specs) {
            GameObject* go = GameObject::Create("body");
            go->transform().SetPosition({b.position.x, b.position.y, 0});
            bodies.push_back(go->AddComponent<Rigidbody2D>());
            if (b.circle) go->AddComponent<CircleCollider2D>()->set_radius(0.4f);
            else go->AddComponent<BoxCollider2D>()->set_size({0.8f, 0.8f});
            go->AddComponent<Counter>();
        }
        PhysicsWorld::Get().Flush();
    }
    // Steps the physics alone rather than the whole world, to match what the bare scene does.
    void Step() { PhysicsWorld::Get().PhysicsStep(kDt); }
    // Velocities are cleared along with the pose, or a body would begin the new cycle with motion
    // left from the last one.
    void Lift() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform().SetPosition({specs[i].position.x, specs[i].position.y, 0});
            bodies[i]->transform().SetEulerAngles({0, 0, 0});
            bodies[i]->set_velocity({0, 0});
            bodies[i]->set_angularVelocity(0);
        }
    }
};

// The b2World owns its bodies and frees them when it is destroyed, so the pointers kept here need
// no clean-up.
struct BareScene {
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<b2Body*> bodies;
    std::vector<BodySpec> specs = Bodies();
    BareScene() {
        for (const StaticSpec& s : Statics()) {
            // A b2BodyDef describes a static body unless its type is set.
            b2BodyDef def;
            def.position.Set(s.position.x, s.position.y);
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape box;
            // SetAsBox takes half extents: a 1 x 1 tile is passed as 0.5, 0.5.
            box.SetAsBox(s.size.x / 2, s.size.y / 2);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.4f;
            fd.isSensor = s.trigger;
            body->CreateFixture(&fd);
        }
        for (const BodySpec& b : specs) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(b.position.x, b.position.y);
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.4f;
            b2PolygonShape box;
            box.SetAsBox(0.4f, 0.4f);
            b2FixtureDef fd;
            // CreateFixture clones the shape, so pointing at a local that ends with this loop pass
            // is fine.
            fd.shape = b.circle ? static_cast<b2Shape*>(&circle) : static_cast<b2Shape*>(&box);
            fd.density = 1;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
            bodies.push_back(body);
        }
    }
    // 8 velocity and 3 position iterations; changing them changes the baseline that the ratio is
    // measured against.
    void Step() { world.Step(kDt, 8, 3); }
    void Lift() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->SetTransform(b2Vec2(specs[i].position.x, specs[i].position.y), 0);
            bodies[i]->SetLinearVelocity(b2Vec2(0, 0));
            bodies[i]->SetAngularVelocity(0);
            // Box2D puts resting bodies to sleep, and neither SetTransform nor a zero velocity
            // wakes them. Without this a lifted body could hang in the air and make the bare step
            // too cheap.
            bodies[i]->SetAwake(true);
        }
    }
};

void BM_PhysicsStepEngineVersusBareBox2D(benchmark::State& state) {
    Log::SetEcho(false);
    EngineScene ours;
    BareScene bare;
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, bareSeconds = 0, cycleOurs = 0, cycleBare = 0;
    std::vector<double> cycleRatios;
    std::int64_t steps = 0;
    // Generic over the scene type: both scenes offer Step(), and only that call lies between the
    // clock readings.
    auto time = [](auto& scene) {
        auto t0 = Clock::now();
        scene.Step();
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        // True at step 0 as well, where cycleBare is still 0 and no ratio is recorded. The lifts
        // stay out of the engine and bare times, though the benchmark's own reported time includes
        // them.
        if (steps % kCycle == 0) {
            if (cycleBare > 0) cycleRatios.push_back(cycleOurs / cycleBare);
            cycleOurs = cycleBare = 0;
            ours.Lift();
            bare.Lift();
        }
        double o = 0, b = 0;
        // Going second may profit or suffer from what the first left in the caches; over 150 steps
        // each scene leads 75 times.
        if (steps % 2 == 0) {
            o = time(ours);
            b = time(bare);
        } else {
            b = time(bare);
            o = time(ours);
        }
        oursSeconds += o;
        bareSeconds += b;
        cycleOurs += o;
        cycleBare += b;
        ++steps;
    }
    // The loop records a cycle only when the next one starts, so the last is added here: 3,000
    // steps give 19 ratios inside the loop and this one makes 20.
    if (cycleBare > 0) cycleRatios.push_back(cycleOurs / cycleBare);
    std::sort(cycleRatios.begin(), cycleRatios.end());
    state.counters["engine_us"] = benchmark::Counter(oursSeconds * 1e6 / double(steps));
    state.counters["box2d_us"] = benchmark::Counter(bareSeconds * 1e6 / double(steps));
    // With 20 sorted ratios this takes index 10, the upper of the two middle ones.
    state.counters["ratio"] = benchmark::Counter(cycleRatios.empty() ? 0 : cycleRatios[cycleRatios.size() / 2]);
    // Total over total, so slow steps weigh more here than in the median.
    state.counters["mean_ratio"] = benchmark::Counter(bareSeconds > 0 ? oursSeconds / bareSeconds : 0);
}
// Keep the count a multiple of kCycle, or the last ratio comes from a cut-off cycle with less rest
// in it.
BENCHMARK(BM_PhysicsStepEngineVersusBareBox2D)->Iterations(3000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
