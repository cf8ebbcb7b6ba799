#include "gameplay/LevelRegister.h"

#include "gameplay/backgrounds/BackgroundCameraChase.h"
#include "gameplay/backgrounds/BackgroundClouds.h"
#include "gameplay/backgrounds/BackgroundColour.h"
#include "gameplay/backgrounds/BackgroundGroupScroller.h"
#include "gameplay/backgrounds/BackgroundGroupScrollerEndless.h"
#include "gameplay/backgrounds/BackgroundParallaxGrapplo.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/camera/CameraFollowVillain.h"

void RegisterLevel() {
    CameraFollow::Register();  // before its villain-following subclass
    CameraFollowVillain::Register();
    BackgroundCameraChase::Register();
    BackgroundColour::Register();
    BackgroundClouds::Register();
    BackgroundCloudsEndless::Register();
    BackgroundGroupScroller::Register();
    BackgroundGroupScrollerEndless::Register();
    BackgroundParallaxGrapplo::Register();
}
