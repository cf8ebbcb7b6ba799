// libFuzzer target for scene and template files: any text loads (or is refused with a log
// line) and a few physics frames run, without a crash, a hang or a physics assertion.
#include "engine/anim/Register.h"
#include "engine/assets/Decoders.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/World.h"
#include "engine/physics/Register.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Register.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {
std::filesystem::path Folder() {
    // Computed once per process; the process id keeps parallel runs from overwriting each other's
    // scene file.
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("fuzz_scenes_" + std::to_string(::getpid()));
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    // Component and asset types are registered once, before an input is loaded, so that scene text
    // can name them and reach their readers.
    engine::RegisterCoreTypes();
    engine::audio::Register();
    engine::physics::Register();
    engine::render::Register();
    engine::ui::Register();
    engine::anim::Register();
    std::filesystem::create_directories(Folder() / "assets" / "scenes");
    std::filesystem::create_directories(Folder() / "data");
    // Scene lookup goes through these paths, so "Fuzz" resolves to the file rewritten for each
    // input.
    engine::Paths::SetAssetsDir(Folder() / "assets");
    engine::Paths::SetPersistentDataDir(Folder() / "data");
    engine::MainThread::MarkCurrentAsMain();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!engine::WriteFileAtomic(Folder() / "assets" / "scenes" / "Fuzz.json", text)) return 0;
    // Every input uses the same scene name, so without this a cached asset from the previous input
    // could be used instead of the new text.
    engine::assets::Resources::ClearCache();
    // The world must exist before the load, which puts its objects into it.
    auto world = std::make_unique<engine::World>();
    engine::scene::SceneManager::LoadSceneNow("Fuzz");
    const std::vector<char> bytes(text.begin(), text.end());
    // The same bytes are also tried as a prefab; a refused decode gives null and nothing is
    // instantiated.
    if (auto prefab = engine::assets::Decoders::Decode<engine::assets::Prefab>({"Fuzz", ".json", bytes}))
        engine::scene::Instantiate(*prefab);
    // Three steps of 1/30 s simulate 0.1 s, enough to run physics on the loaded bodies while
    // keeping each input quick.
    for (int i = 0; i < 3; ++i) world->Step(1.0 / 30.0);
    // Teardown is part of the run, so a crash while destroying the loaded objects counts too.
    world.reset();
    return 0;
}
