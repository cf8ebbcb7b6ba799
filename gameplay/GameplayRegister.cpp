/*
 * Makes the level configuration assets, the hero names and two components known to the engine's
 * type registry, so that they can be found by name.
 */
#include "gameplay/GameplayRegister.h"

#include "engine/reflect/Type.h"
#include "gameplay/EventManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/LevelConfigData.h"

void RegisterGameplay() {
    LevelConfigData::RegisterAssets();
    engine::reflect::EnumNames::Register<GameCharacter>({{"SWIFTAIL", GameCharacter::SWIFTAIL},
                                                         {"SKYWYN", GameCharacter::SKYWYN},
                                                         {"GRAPPO", GameCharacter::GRAPPO}});
    // The strings are the registered names, so renaming a C++ method leaves them unchanged. All
    // five methods take no arguments and return nothing.
    engine::reflect::Type<GameManager>("GameManager")
        .Base<engine::Behaviour>()
        .Method("restartLevel", &GameManager::restartLevel)
        .Method("finishCurrentLevel", &GameManager::finishCurrentLevel)
        .Method("QuitLevel", &GameManager::QuitLevel)
        .Method("NextLevel", &GameManager::NextLevel)
        .Method("EndLevel", &GameManager::EndLevel);
    engine::reflect::Type<EventManager>("EventManager").Base<engine::Behaviour>();
}
