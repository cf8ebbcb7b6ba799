#pragma once
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

// The bonus cut-scene's burst, screen report and way back: the animation's event calls
// TriggerParticles, and 2 s of game time later the level select opens again.
class BonusUnlockScene final : public engine::Behaviour {
public:
    engine::Ref<engine::render::ParticleSystem> ParticleExplosion;

    void TriggerParticles();
    engine::Coroutine FinishScene();
};
