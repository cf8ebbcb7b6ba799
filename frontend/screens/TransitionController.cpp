#include "frontend/screens/TransitionController.h"

#include "engine/core/Log.h"
#include "engine/reflect/Type.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/LevelManager.h"

void TransitionController::Register() {
    engine::reflect::Type<TransitionController>("TransitionController")
        .Base<engine::Behaviour>()
        .Method("endTransition", &TransitionController::endTransition);
}

void TransitionController::Start() { StartCoroutine(Run()); }

engine::Coroutine TransitionController::Run() {
    co_await engine::WaitForSeconds(TWEEN_SECONDS);
    endTransition();
}

void TransitionController::endTransition() { StartCoroutine(FadeThenLoad()); }

engine::Coroutine TransitionController::FadeThenLoad() {
    co_await engine::WaitForSeconds(FADE_SECONDS);
    if (!GameManager::instance || !GameManager::instance->LM) {
        engine::Log::Error("Transition: no level to go on to");
        co_return;
    }
    GameManager::instance->LM->EndTransition();
}
