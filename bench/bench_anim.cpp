// Per-frame cost of the animator: 500 animated sprites, each with two layers (a run cycle
// of sprite frames and a bob on the base layer, a colour and scale pulse on an override
// layer at full weight), one of them cross-fading at any time. The same objects without
// animators give the frame's cost without them, for the difference.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Register.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using namespace engine;
using json = nlohmann::json;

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
    platform::RgbaImage img;
    img.width = img.height = 8;
    img.pixels.assign(8 * 8 * 4, 255);
    for (const auto& layer : c->layers())
        for (const auto& state : layer.states)
            for (const auto& curve : state.clip->curves())
                for (const auto& key : curve.keys)
                    if (!key.text.empty()) {
                        key.sprite = render::Sprite::FromPixels(img, 100, key.text);
                        key.spriteLooked = true;
                    }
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

} // namespace

BENCHMARK_MAIN();
