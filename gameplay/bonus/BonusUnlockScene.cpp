/*
 * Plays the burst, reports the screen and leaves the scene after a short wait.
 */
#include "gameplay/bonus/BonusUnlockScene.h"

#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"

void BonusUnlockScene::TriggerParticles() {
    if (auto* particles = ParticleExplosion.get()) particles->Play();
    const std::string screen = "Bonus_Unlock_" + GameManager::GetActiveCharacterString();
    GameManager::CurrentActiveScreen = screen;
    GameManager::TrackEvent("app_screen", "Screen", screen);
    // Nothing guards against a second call, which would start another wait and leave the scene
    // twice.
    StartCoroutine(FinishScene());
}

engine::Coroutine BonusUnlockScene::FinishScene() {
    co_await engine::WaitForSeconds(2);
    // Without a GameManager instance the level select is loaded directly.
    if (auto* manager = GameManager::instance.get()) manager->NextLevel();
    else engine::scene::SceneManager::LoadScene("LevelSelect");
}
