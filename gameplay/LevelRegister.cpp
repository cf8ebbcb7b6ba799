/*
 * Registers the types used inside a level: cameras, backgrounds, heroes, level objects, HUD parts
 * and the game controller. Each type supplies its own static Register, and this function only
 * fixes the order in which they are called.
 */
#include "gameplay/LevelRegister.h"

#include "gameplay/backgrounds/BackgroundCameraChase.h"
#include "gameplay/backgrounds/BackgroundClouds.h"
#include "gameplay/backgrounds/BackgroundColour.h"
#include "gameplay/backgrounds/BackgroundGroupScroller.h"
#include "gameplay/backgrounds/BackgroundGroupScrollerEndless.h"
#include "gameplay/backgrounds/BackgroundParallaxGrapplo.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/camera/CameraFollowVillain.h"
#include "gameplay/controller/GameController.h"
#include "gameplay/heroes/CharacterCostumeChanger.h"
#include "gameplay/heroes/Grapplo.h"
#include "gameplay/heroes/Skywren.h"
#include "gameplay/heroes/TrailBobber.h"
#include "gameplay/objects/DestructableObject.h"
#include "gameplay/objects/EndlessLevelController.h"
#include "gameplay/objects/FloatingPlatform.h"
#include "gameplay/objects/LevelModule.h"
#include "gameplay/objects/NightObject.h"
#include "gameplay/objects/SecretArea.h"
#include "gameplay/objects/TutorialObject.h"
#include "gameplay/ui/EndLevelPane.h"
#include "gameplay/ui/HealthHUD.h"
#include "gameplay/ui/ScoreHUD.h"

// A new level type needs its include above and a call here. If it derives from another type in the
// list, its call belongs below that of its base.
void RegisterLevel() {
    CameraFollow::Register();  // before its villain-following subclass
    CameraFollowVillain::Register();
    BackgroundCameraChase::Register();
    BackgroundColour::Register();
    BackgroundClouds::Register();
    // No include above carries this type's name; it is declared by one of the other headers, so
    // check for it before removing one.
    BackgroundCloudsEndless::Register();
    BackgroundGroupScroller::Register();
    BackgroundGroupScrollerEndless::Register();
    BackgroundParallaxGrapplo::Register();
    Skywren::Register();
    Grapplo::Register();
    // Written with its full namespace, like the HUD types below, because there is no using
    // declaration here.
    Assets::scripts::game::controllers::TrailBobber::Register();
    CharacterCostumeChanger::Register();
    NightObject::Register();
    DestructableObject::Register();
    LevelModule::Register();
    EndlessLevelController::Register();
    FloatingPlatform::Register();
    SecretArea::Register();
    TutorialObject::Register();
    Assets::scripts::ui::HealthHUD::Register();
    Assets::scripts::ui::ScoreHUD::Register();
    Assets::scripts::ui::EndLevelPane::Register();
    GameController::Register();
}
