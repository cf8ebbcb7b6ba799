/*
 * Gives each engine test its own folders, log capture and world, and takes them down afterwards.
 * SetUp points the engine's process-wide paths, cache and platform services at the new folders
 * before it makes the world, so nothing of an earlier test leaks in. The write helpers fill those
 * folders, and Step drives platform and world together.
 */
#include "support/EngineTest.h"

#include "app/Register.h"
#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProjectSettings.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Reachability.h"

#include <fstream>
#include <mutex>
#include <unistd.h>

namespace testsupport {
namespace fs = std::filesystem;

void RegisterAllOnce() {
    static std::once_flag once;
    std::call_once(once, [] { game::RegisterAll(); });
}

void EngineTest::SetUp() {
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(true);
    RegisterAllOnce();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterised tests have slashes in their names, which would make nested folders:
    // "Table/Suite" and "Case/0" become "Table_Suite_Case_0". The process id keeps test programs
    // running side by side apart.
    for (char& c : name)
        if (c == '/') c = '_';
    dir = fs::temp_directory_path() / ("enginetest_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    fs::create_directories(dir / "data");
    engine::Paths::SetAssetsDir(dir / "assets");
    engine::Paths::SetPersistentDataDir(dir / "data");
    engine::assets::Resources::ClearCache();
    engine::platform::Platform::Reset();  // services made for an earlier test's folders go
    // The machine's network must not decide a test: online unless the test says otherwise.
    engine::platform::Platform::SetNetwork(std::make_unique<engine::platform::FixedReachability>());
    engine::MainThread::MarkCurrentAsMain();
    log = std::make_unique<engine::LogCapture>();
    world = std::make_unique<engine::World>();
}

void EngineTest::TearDown() {
    // The world goes first, so whatever it logs while closing still meets a live capture.
    world.reset();
    log.reset();
    engine::assets::Resources::ClearCache();
    // With an error code, a folder that can't be removed doesn't throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void EngineTest::WriteScene(const std::string& name, const nlohmann::json& scene) {
    std::ofstream(dir / "assets" / "scenes" / (name + ".json")) << scene.dump(1);
}

void EngineTest::WriteResource(const std::string& relativePath, const std::string& text) {
    fs::path p = dir / "assets" / "Resources" / relativePath;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

void EngineTest::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        // The platform ticks before the world in each frame, both with the same dt.
        engine::platform::Platform::Tick(dt);  // as App::Step does
        world->Step(dt);
    }
}

} // namespace testsupport
