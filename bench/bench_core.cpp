// Per-frame cost of many objects with an empty per-frame hook, and the load time of a large scene.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Type.h"
#include "engine/scene/SceneManager.h"

namespace {

class Empty : public engine::Behaviour {
public:
    // Gives the scene loader a field to fill on each component.
    float value = 0;
    void Update() override {}
};

void Setup() {
    // Both benchmarks call Setup, and the flag keeps the types from being registered twice in one
    // process.
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::SetEcho(false);
    engine::RegisterCoreTypes();
    // The scene file below refers to the component by this name.
    engine::reflect::Type<Empty>("Empty").Base<engine::Behaviour>().Field("value", &Empty::value);
}

void BM_FrameWith10000Objects(benchmark::State& state) {
    Setup();
    engine::World world;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("o")->AddComponent<Empty>();
    // One step before timing keeps the new objects' first-frame work out of the result.
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWith10000Objects)->Unit(benchmark::kMillisecond);

void BM_Load5000ObjectScene(benchmark::State& state) {
    Setup();
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time from sharing a directory.
    fs::path dir = fs::temp_directory_path() / ("bench_core_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    // Ids start at 1: i = 3 gives id 4, name o3, x = 1.5 and value 3.
    for (int i = 0; i < 5000; ++i)
        objects.push_back({{"id", i + 1}, {"name", "o" + std::to_string(i)}, {"position", {i * 0.5, 0, 0}},
                           {"components", {{{"type", "Empty"}, {"value", i}}}}});
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the first load.
    std::ofstream(dir / "scenes" / "Big.json") << nlohmann::json{{"objects", objects}}.dump();
    engine::Paths::SetAssetsDir(dir);
    engine::World world;
    // Writing the file is left out of the timing; each iteration is one whole load.
    for (auto _ : state) engine::scene::SceneManager::LoadSceneNow("Big");
    fs::remove_all(dir);
}
BENCHMARK(BM_Load5000ObjectScene)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
