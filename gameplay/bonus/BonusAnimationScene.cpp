/*
 * Compares the hero and chapter chosen in GameManager with six fixed pairs and switches each
 * pair's object on or off accordingly.
 */
#include "gameplay/bonus/BonusAnimationScene.h"

#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"

void BonusAnimationScene::Start() {
    const struct {
        engine::Ref<engine::GameObject>* object;
        GameCharacter hero;
        int chapter;
    } entries[] = {
        {&UnlockGrapplo2, GameCharacter::GRAPPO, 1},   {&UnlockSwiftail2, GameCharacter::SWIFTAIL, 1},
        {&UnlockSkywyn2, GameCharacter::SKYWYN, 1},    {&UnlockGrapplo3, GameCharacter::GRAPPO, 2},
        {&UnlockSwiftail3, GameCharacter::SWIFTAIL, 2}, {&UnlockSkywyn3, GameCharacter::SKYWYN, 2},
    };
    // Matching or not, each assigned object is set, so its active state in the scene does not
    // matter; unassigned ones are skipped.
    for (const auto& e : entries)
        if (auto* go = e.object->get())
            go->SetActive(e.hero == GameManager::userSelectedCharacter && e.chapter == GameManager::SELECTED_CHAPTER);
}
