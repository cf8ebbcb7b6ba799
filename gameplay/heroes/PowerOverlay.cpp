/*
 * Times an overlay by comparing game time with a start stamp, and ends it through the same call
 * that outside code uses, so subscribers are told either way.
 */
#include "gameplay/heroes/PowerOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Type.h"
#include "gameplay/level/GameplayBridge.h"

void PowerOverlay::ActivateOverlay() {
    // Activating a running overlay restarts its full duration.
    _activeStart = engine::Time::time();
    _animator = gameplay::FindAnimator(gameObject());
    if (_animator) gameplay::AnimSetBool(_animator.get(), "pulse", false);
    gameObject().SetActive(true);
}

void PowerOverlay::DeactivateOverlay() {
    // Switched off first, so handlers already see it inactive.
    gameObject().SetActive(false);
    OnDeactivated.Raise();
}

void PowerOverlay::Update() {
    const float elapsed = engine::Time::time() - _activeStart;
    // With 2.5 s, pulsing starts at 1.5 s; testing the flag avoids setting it every frame.
    if (_animator && !gameplay::AnimGetBool(_animator.get(), "pulse") && activeDuration - elapsed <= 1.f)
        gameplay::AnimSetBool(_animator.get(), "pulse", true);
    if (elapsed >= activeDuration) DeactivateOverlay();
}

void PowerOverlay::Register() {
    engine::reflect::Type<PowerOverlay>("PowerOverlay")
        .Base<engine::Behaviour>()
        .Field("activeDuration", &PowerOverlay::activeDuration)
        .Method("ActivateOverlay", &PowerOverlay::ActivateOverlay)
        .Method("DeactivateOverlay", &PowerOverlay::DeactivateOverlay);
}
