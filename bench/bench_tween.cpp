// Per-frame cost of the tween phase at the game's capacity (500 tweens and 500 sequences),
// and of building that many from scratch.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Shortcuts.h"

namespace {
using namespace engine;
using namespace engine::tween;

// Each of the 500 passes makes one object with an endless move tween and one endless sequence,
// filling both capacities exactly. A sequence loop lasts 0.25 + 0.1 + 0.5 = 0.85 s, about 51 steps
// at 1/60 s, and the empty callback adds a call but no time.
void Populate(std::vector<Transform*>& objects) {
    Tweens::SetCapacity(500, 500);
    for (int i = 0; i < 500; ++i) {
        objects.push_back(&GameObject::Create("o")->transform());
        DOMoveX(*objects.back(), 5, 1)->SetLoops(-1, LoopType::Yoyo);
        auto seq = Tweens::Sequence();
        seq->Append(DOScale(*objects.back(), 1.2f, 0.25f)->SetEase(Ease::OutBack));
        seq->AppendInterval(0.1f);
        seq->AppendCallback([] {});
        seq->Append(DOLocalRotate(*objects.back(), {0, 0, 90}, 0.5f));
        seq->SetLoops(-1);
    }
}

void BM_TweenFrameAtCapacity(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    std::vector<Transform*> objects;
    Populate(objects);
    // This step stays outside the timed loop, so work done only on the first update is not
    // measured.
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_TweenFrameAtCapacity);

void BM_BuildCapacityWorthOfTweens(benchmark::State& state) {
    Log::SetEcho(false);
    World world;
    std::vector<Transform*> objects;
    for (auto _ : state) {
        // These pointers are to objects destroyed in the previous pass; keeping them would make
        // the teardown below destroy them twice.
        objects.clear();
        Populate(objects);
        state.PauseTiming();
        // The tweens are killed while their target transforms still exist.
        Tweens::KillAll();
        world.Step(1.0 / 60);
        for (Transform* t : objects) GameObject::DestroyImmediate(&t->gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildCapacityWorthOfTweens);

} // namespace

BENCHMARK_MAIN();
