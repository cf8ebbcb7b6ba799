/*
 * Prepares an engine world that reads the shipped assets, with global state reset before and after
 * each test so that no test sees another's progress, listeners or settings. Tests call Load to
 * open a scene, after UseViewAspect if they want a narrower view. That call builds a linked copy
 * of the assets with altered cameras and points the engine at it; the next SetUp points it back.
 */
#include "tests/gameplay/levels/LevelFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/EventManager.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelCatalogue.h"

namespace levelplay {

void ShippedLevelTest::SetUp() {
    EngineTest::SetUp();
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    // The settings are global, so they are copied before the shipped ones replace them and put
    // back in TearDown.
    savedSettings_ = engine::ProjectSettings::Get();
    engine::ProjectSettings::Get().Load(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json");
    world->time().fixedDeltaTime = 0.02;
    EventManager::ClearAll();
    DataManager::ResetForTests();
    CoinManager::ResetCoins();
    // A fixed seed makes the engine's random choices repeat from run to run.
    engine::Random::InitState(7);
}

void ShippedLevelTest::TearDown() {
    // Listeners go first: they may refer to locals of a test body that has already ended, and
    // taking the world down must not reach them.
    EventManager::ClearAll();
    EngineTest::TearDown();
    DataManager::ResetForTests();
    engine::ProjectSettings::Get() = savedSettings_;
}

std::vector<GameLevel> ShippedLevelTest::Catalogue() {
    // Uses a catalogue of its own and no fixture state, because the list of test parameters is
    // built from it before any test has been set up.
    LevelCatalogue catalogue;
    std::vector<GameLevel> out;
    for (GameCharacter c : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO})
        for (const GameLevel& l : catalogue.GetCharacterLevels(c)) out.push_back(l);
    for (GameCharacter c : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO})
        for (const GameLevel& l : catalogue.GetCharacterBonusLevels(c)) out.push_back(l);
    return out;
}

namespace {

namespace fs = std::filesystem;

// Links every entry of `from` into `to`, except the names in `skip`.
void LinkAll(const fs::path& from, const fs::path& to, std::initializer_list<const char*> skip) {
    fs::create_directories(to);
    for (auto& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        if (e.is_directory()) fs::create_directory_symlink(e.path(), to / name);
        else fs::create_symlink(e.path(), to / name);
    }
}

} // namespace

void ShippedLevelTest::UseViewAspect(float aspect) {
    // The shipped assets with the level controllers' cameras narrowed to the middle of the
    // screen, so that everything that measures the view from its first moment sees that shape.
    const fs::path shipped(GAME_ASSETS_DIR);
    const fs::path root = dir / "aspect_assets";
    fs::remove_all(root);
    // Each folder leading to the controllers is created for real and only its other entries are
    // linked. Writing through a linked folder would change the shipped files.
    LinkAll(shipped, root, {"Resources"});
    LinkAll(shipped / "Resources", root / "Resources", {"Prefabs"});
    const char* controllers[] = {"LevelController.json", "LevelControllerEndless.json"};
    LinkAll(shipped / "Resources" / "Prefabs", root / "Resources" / "Prefabs",
            {controllers[0], controllers[1]});
    // For 4:3 the width is 1.333 / 1.778 = 0.75 of the screen, which leaves a margin of 0.125 on
    // either side.
    const float width = aspect / (16.f / 9.f);
    for (const char* name : controllers) {
        std::ifstream in(shipped / "Resources" / "Prefabs" / name);
        nlohmann::json t = nlohmann::json::parse(in);
        for (auto& child : t["object"]["children"])
            for (auto& c : child["components"])
                if (c.value("type", "") == "Camera") c["rect"] = {(1 - width) / 2, 0, width, 1};
        std::ofstream(root / "Resources" / "Prefabs" / name) << t.dump(1);
    }
    engine::Paths::SetAssetsDir(root);
    // Otherwise controllers loaded earlier could still be served with their full-width cameras.
    engine::assets::Resources::ClearCache();
}

bool ShippedLevelTest::Load(const std::string& scene) {
    if (!engine::scene::SceneManager::LoadSceneNow(scene)) return false;
    // One frame is run, so callers find a scene that has already been through its first update.
    Step(1, 0.02);
    return true;
}

} // namespace levelplay
