/*
 * Runs the entrance of the game-complete screen. Start launches the timed sequence and reports the
 * screen; when the characters have slid in, CharactersArrived starts their animations and the
 * flash. Update listens for the back key throughout, so the player can leave before the sequence
 * ends.
 */
#include "gameplay/bonus/EndGameController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Shortcuts.h"
#include "gameplay/GameManager.h"

namespace Assets::scripts::ui {

void EndGameController::Start() {
    StartCoroutine(startAnimations());
    const std::string screen = "Game_Complete_IAP_" + GameManager::GetActiveCharacterString();
    GameManager::CurrentActiveScreen = screen;
    GameManager::TrackEvent("app_screen", "Screen", screen);
}

engine::Coroutine EndGameController::startAnimations() {
    co_await engine::WaitForSeconds(0.1);
    // Counted from Start, the fade runs from about 0.2 to 1.2 s and the slide below from 0.7 to
    // 1.0 s, so the characters arrive while the image is still fading.
    if (auto* image = flyin.get()) engine::tween::DOFade(*image, 0, 1)->SetDelay(0.1f);
    if (auto* group = characters.get()) {
        // The callback holds a Ref instead of a bare this, so it can check that the controller
        // still exists when the slide ends.
        engine::Ref<EndGameController> self(this);
        engine::tween::DOMoveY(group->transform(), 0, 0.3f)->SetDelay(0.6f)->OnComplete([self] {
            if (auto* me = self.get()) me->CharactersArrived();
        });
    }
}

void EndGameController::CharactersArrived() {
    for (auto* animator : {grappoSplashAnimation.get(), skywynSplashAnimation.get(), swiftailSplashAnimation.get()})
        if (animator) animator->SetFloat("anim_speed", 1);
    if (auto* flash = charactersHighlight.get()) {
        // The colour is set first so that the fade to 0 starts from fullwhite.
        flash->color = fullwhite;
        engine::tween::DOFade(*flash, 0, 0.5f);
    }
}

void EndGameController::Update() {
    if (engine::input::Input::GetBackKeyDown()) engine::scene::SceneManager::LoadScene("LevelSelect");
}

} // namespace Assets::scripts::ui
