// Per-frame cost of the animator: 500 animated sprites, each with two layers (a run cycle
// of sprite frames and a bob on the base layer, a colour and scale pulse on an override
// layer at full weight), one of them cross-fading at any time. The same objects without
// animators give the frame's cost without them, for the difference. Then the common case
// of a level: 500 spinning pick-ups, one layer looping four sprite frames, waiting on a
// trigger that never comes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using namespace engine;
using json = nlohmann::json;

void GiveSheetFrames(const anim::AnimatorController& c) {
    platform::RgbaImage img;
    img.width = img.height = 8;
    img.pixels.assign(8 * 8 * 4, 255);
    for (const auto& layer : c.layers())
        for (const auto& state : layer.states)
            for (const auto& curve : state.clip->curves())
                for (const auto& key : curve.keys)
                    if (!key.text.empty()) {
                        key.sprite = render::Sprite::FromPixels(img, 100, key.text);
                        key.spriteLooked = true;
                    }
}

std::shared_ptr<anim::AnimatorController> Controller() {
    static bool registered = [] {
        anim::Register();
        return true;
    }();
    (void)registered;
    json run = {{"loop", true}, {"length", 0.4},
                {"curves", {{{"path", "Costume"}, {"property", "sprite"}, {"keys", {{0, "f0"}, {0.1, "f1"}, {0.2, "f2"}, {0.3, "f3"}}}},
                            {{"path", "Costume"}, {"property", "localPosition.y"}, {"keys", {{0, 0}, {0.2, 0.1}, {0.4, 0}}}}}}};
    json jump = {{"loop", true}, {"length", 0.3},
                 {"curves", {{{"path", "Costume"}, {"property", "sprite"}, {"keys", {{0, "f1"}}}},
                             {{"path", "Costume"}, {"property", "localEulerAngles.z"}, {"keys", {{0, 0}, {0.3, 10}}}}}}};
    json glow = {{"loop", true}, {"length", 0.5},
                 {"curves", {{{"path", "Costume"}, {"property", "color"}, {"keys", {{0, {1, 1, 0.6, 1}}, {0.25, {1, 1, 1, 1}}, {0.5, {1, 1, 0.6, 1}}}}},
                             {{"path", "Glow"}, {"property", "localScale"}, {"keys", {{0, {1, 1, 1}}, {0.25, {1.2, 1.2, 1}}, {0.5, {1, 1, 1}}}}},
                             {{"path", "Glow"}, {"property", "active"}, {"keys", {{0, true}}}}}}};
    auto c = anim::AnimatorController::FromJson(
        {{"parameters", {{{"name", "air"}, {"type", "Bool"}}}},
         {"layers", {{{"name", "Base Layer"}, {"states", {
                         {{"name", "Run"}, {"clip", run}, {"transitions", {{{"to", "Jump"}, {"duration", 0.1}, {"conditions", {{{"parameter", "air"}}}}}}}},
                         {{"name", "Jump"}, {"clip", jump}, {"transitions", {{{"to", "Run"}, {"duration", 0.1}, {"conditions", {{{"parameter", "air"}, {"mode", "IfNot"}}}}}}}}}}},
                     {{"name", "Powered"}, {"weight", 1}, {"states", {{{"name", "Glow"}, {"clip", glow}}}}}}}},
        "bench");
    // Sheet frames made in memory, handed to the keys as if loaded.
    GiveSheetFrames(*c);
    return c;
}

std::shared_ptr<anim::AnimatorController> SpinController() {
    json spin = {{"loop", true}, {"length", 0.5},
                 {"curves", {{{"property", "sprite"}, {"keys", {{0, "s0"}, {0.125, "s1"}, {0.25, "s2"}, {0.375, "s3"}}}}}}};
    json collect = {{"length", 0.3}, {"curves", {{{"property", "localScale"}, {"keys", {{0, {1, 1, 1}}, {0.3, {0, 0, 1}}}}}}}};
    auto c = anim::AnimatorController::FromJson(
        {{"parameters", {{{"name", "collect"}, {"type", "Trigger"}}}},
         {"states", {{{"name", "Spin"}, {"clip", spin}, {"transitions", {{{"to", "Collect"}, {"conditions", {{{"parameter", "collect"}}}}}}}},
                     {{"name", "Collect"}, {"clip", collect}}}}},
        "spin");
    GiveSheetFrames(*c);
    return c;
}

std::vector<anim::Animator*> Populate(bool animated) {
    static auto controller = Controller();
    std::vector<anim::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("sprite");
        GameObject::Create("Costume", go)->AddComponent<render::SpriteRenderer>();
        GameObject* glow = GameObject::Create("Glow", go);
        glow->AddComponent<render::SpriteRenderer>();
        glow->SetActive(false);
        if (!animated) continue;
        auto* a = go->AddComponent<anim::Animator>();
        a->controller = controller;
        animators.push_back(a);
    }
    return animators;
}

void Run(benchmark::State& state, bool animated) {
    Log::SetEcho(false);
    World world;
    auto animators = Populate(animated);
    world.Step(1.0 / 60);
    std::size_t frame = 0;
    for (auto _ : state) {
        if (!animators.empty()) {  // one sprite a frame takes off or lands: a cross-fade under way
            anim::Animator* a = animators[frame % animators.size()];
            a->SetBool("air", !a->GetBool("air"));
        }
        ++frame;
        world.Step(1.0 / 60);
    }
}

void BM_AnimatorFrame500TwoLayers(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_AnimatorFrame500TwoLayers)->Unit(benchmark::kMicrosecond);

void BM_SameFrameWithoutAnimators(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_SameFrameWithoutAnimators)->Unit(benchmark::kMicrosecond);

// ns_per_animator: the frame with the spinning animators less the same frame without them,
// both timed in this run, over the 500.
void BM_AnimatorFrame500Spinning(benchmark::State& state) {
    Log::SetEcho(false);
    static auto controller = SpinController();
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("pickup");
        go->AddComponent<render::SpriteRenderer>();
        objects.push_back(go);
    }
    // Frames of the same objects without animators, then with them, in turns.
    auto frames = [&](int n) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i) world.Step(1.0 / 50);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    };
    world.Step(1.0 / 50);
    double bare = 0, animated = 0;
    std::vector<anim::Animator*> animators;
    for (auto _ : state) {
        state.PauseTiming();
        for (anim::Animator* a : animators) GameObject::DestroyImmediate(a);
        animators.clear();
        world.Step(1.0 / 50);
        bare += frames(60);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto* a = objects[i]->AddComponent<anim::Animator>();
            a->controller = controller;
            a->Play("Spin", 0, static_cast<float>(i % 8) / 8.f);  // not all in step
            animators.push_back(a);
        }
        world.Step(1.0 / 50);
        state.ResumeTiming();
        animated += frames(60);
    }
    state.counters["ns_per_animator"] = (animated - bare) / static_cast<double>(state.iterations()) / 500.0 * 1e9;
}
BENCHMARK(BM_AnimatorFrame500Spinning)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
