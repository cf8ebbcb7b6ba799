#include "tests/gameplay/levels/LevelFixture.h"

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
    savedSettings_ = engine::ProjectSettings::Get();
    engine::ProjectSettings::Get().Load(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json");
    world->time().fixedDeltaTime = 0.02;
    EventManager::ClearAll();
    DataManager::ResetForTests();
    CoinManager::ResetCoins();
    engine::Random::InitState(7);
}

void ShippedLevelTest::TearDown() {
    EventManager::ClearAll();
    EngineTest::TearDown();
    DataManager::ResetForTests();
    engine::ProjectSettings::Get() = savedSettings_;
}

std::vector<GameLevel> ShippedLevelTest::Catalogue() {
    LevelCatalogue catalogue;
    std::vector<GameLevel> out;
    for (GameCharacter c : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO})
        for (const GameLevel& l : catalogue.GetCharacterLevels(c)) out.push_back(l);
    for (GameCharacter c : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO})
        for (const GameLevel& l : catalogue.GetCharacterBonusLevels(c)) out.push_back(l);
    return out;
}

bool ShippedLevelTest::Load(const std::string& scene) {
    if (!engine::scene::SceneManager::LoadSceneNow(scene)) return false;
    Step(1, 0.02);
    return true;
}

} // namespace levelplay
