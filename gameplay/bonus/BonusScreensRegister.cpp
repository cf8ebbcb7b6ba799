/*
 * Makes the three components of the bonus and end screens known to the reflection system, with the
 * fields and methods that are to be reachable by name. The strings are separate from the C++
 * identifiers, so renaming a member does not rename what data refers to.
 */
#include "gameplay/bonus/BonusScreensRegister.h"

#include "engine/reflect/Type.h"
#include "gameplay/bonus/BonusAnimationScene.h"
#include "gameplay/bonus/BonusUnlockScene.h"
#include "gameplay/bonus/EndGameController.h"

void RegisterBonusScreens() {
    using engine::reflect::Type;
    Type<BonusAnimationScene>("BonusAnimationScene")
        .Base<engine::Behaviour>()
        .Field("UnlockGrapplo2", &BonusAnimationScene::UnlockGrapplo2)
        .Field("UnlockSwiftail2", &BonusAnimationScene::UnlockSwiftail2)
        .Field("UnlockSkywyn2", &BonusAnimationScene::UnlockSkywyn2)
        .Field("UnlockGrapplo3", &BonusAnimationScene::UnlockGrapplo3)
        .Field("UnlockSwiftail3", &BonusAnimationScene::UnlockSwiftail3)
        .Field("UnlockSkywyn3", &BonusAnimationScene::UnlockSkywyn3);
    // TriggerParticles has to be registered because an animation event calls it by name. It starts
    // FinishScene itself, so the event needs to name only the first.
    Type<BonusUnlockScene>("BonusUnlockScene")
        .Base<engine::Behaviour>()
        .Field("ParticleExplosion", &BonusUnlockScene::ParticleExplosion)
        .Method("TriggerParticles", &BonusUnlockScene::TriggerParticles)
        .Method("FinishScene", &BonusUnlockScene::FinishScene);
    using Assets::scripts::ui::EndGameController;
    // The registered name spells out the full namespace, unlike the two above, and must be given
    // in that form. Start already runs startAnimations, so calling it by name as well would play
    // the sequence twice.
    Type<EndGameController>("Assets::scripts::ui::EndGameController")
        .Base<engine::Behaviour>()
        .Field("grappoSplashAnimation", &EndGameController::grappoSplashAnimation)
        .Field("skywynSplashAnimation", &EndGameController::skywynSplashAnimation)
        .Field("swiftailSplashAnimation", &EndGameController::swiftailSplashAnimation)
        .Field("flyin", &EndGameController::flyin)
        .Field("characters", &EndGameController::characters)
        .Field("charactersHighlight", &EndGameController::charactersHighlight)
        .Field("fullwhite", &EndGameController::fullwhite)
        .Method("startAnimations", &EndGameController::startAnimations);
}
