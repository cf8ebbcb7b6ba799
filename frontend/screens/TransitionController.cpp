/*
 * Plays the chosen hero's screen and then hands over to the level manager. Start must keep its
 * order: SelectCharacterTransition copies the hero's references into the shared `character`,
 * `whiteout` and `mask`, and StartTweens animates whatever those hold. The end of the 4 s mask
 * tween calls endTransition, which reaches Leave through the fade's callback or a timed coroutine.
 */
#include "frontend/screens/TransitionController.h"

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Shortcuts.h"
#include "frontend/screens/Fade.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/LevelManager.h"

void TransitionController::Start() {
    chosenCharacter = GameManager::userSelectedCharacter;
    if (SoundManager* sound = SoundManager::instance()) sound->PlayBackgroundInterfaceLoop(false);
    SelectCharacterTransition();
    StartTweens();
}

void TransitionController::SelectCharacterTransition() {
    engine::GameObject* group = nullptr;
    std::string_view powerUp;
    switch (chosenCharacter) {
    case GameCharacter::SKYWYN:
        group = skywynTransitionParent.get(), character = skywynCharacter, whiteout = skywynWhiteout, mask = skywynMask;
        powerUp = Sounds::Power_UP_Skywynt;
        break;
    case GameCharacter::GRAPPO:
        group = grappoTransitionParent.get(), character = grappoCharacter, whiteout = grappoWhiteout, mask = grappoMask;
        powerUp = Sounds::Power_UP_Grappo;
        break;
    // Takes SWIFTAIL and any value without its own case, so the shared references and the sound
    // are set for every hero.
    default:
        group = swiftailTransitionParent.get(), character = swiftailCharacter, whiteout = swiftailWhiteout, mask = swiftailMask;
        powerUp = Sounds::Power_UP_Swiftail;
        break;
    }
    if (group) group->SetActive(true);
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySoundEffect(powerUp, 1.0f);
    if (engine::GameObject* vortex = vortexSpinner.get()) {
        if (group) vortex->transform().SetParent(&group->transform(), false);
        vortex->transform().SetSiblingIndex(1);
    }
}

void TransitionController::StartTweens() {
    using namespace engine::tween;
    // A relative turn of 360 degrees in 3 s is 120 degrees a second. Linear easing keeps that
    // speed across the restart; another ease would show a jerk on each loop.
    if (engine::GameObject* vortex = vortexSpinner.get())
        DOLocalRotate(vortex->transform(), {0, 0, 360}, 3)->SetRelative()->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Restart);

    engine::Ref<TransitionController> self(this);
    if (engine::ui::Image* m = mask.get())
        DOScale(m->transform(), 1.2f, TWEEN_SECONDS)->OnComplete([self] {
            if (TransitionController* t = self.get()) t->endTransition();
        });
    else
        // Without its mask the level still follows at the same moment.
        DOScale(transform(), transform().localScale(), TWEEN_SECONDS)->OnComplete([self] {
            if (TransitionController* t = self.get()) t->endTransition();
        });

    if (engine::GameObject* figure = character.get()) {
        engine::Ref<engine::GameObject> hero = character;
        engine::Ref<engine::ui::Image> white = whiteout;
        // The figure waits 0.7 s and shrinks or grows to 0.6 by 3.7 s, just before the mask ends
        // at 4 s. OnStart runs after the delay, so the figure is centred at 0.7 s and the whiteout
        // clears from 0.9 to 1.9 s. The lambda holds handles of its own and does not need the
        // controller.
        DOScale(figure->transform(), 0.6f, 3)->SetDelay(0.7f)->OnStart([hero, white] {
            if (engine::GameObject* h = hero.get()) h->transform().SetLocalPosition({0, 0, 0});
            if (engine::ui::Image* w = white.get()) DOFade(*w, 0, 1)->SetDelay(0.2f);
        });
    }
}

void TransitionController::endTransition() {
    // Lets the hand-over happen once, however often this is called.
    if (_ended) return;
    _ended = true;
    if (Assets::scripts::ui::Fade* f = fade.get())
        f->fadeIn(&TransitionController::Leave);
    else
        StartCoroutine(WaitThenLeave());
}

engine::Coroutine TransitionController::WaitThenLeave() {
    co_await engine::WaitForSeconds(FADE_SECONDS);
    Leave();
}

// Static, so the fade can call it without holding this object. With no manager or level manager it
// logs and the screen stays.
void TransitionController::Leave() {
    GameManager* manager = GameManager::instance.get();
    if (!manager || !manager->LM) {
        engine::Log::Error("Transition: no level to go on to");
        return;
    }
    manager->LM->EndTransition();
}
