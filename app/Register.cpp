/*
 * Fills the type registry by calling the registration function of each module in one fixed
 * sequence. The core types go in first, the other engine modules follow, and the game's modules
 * come last. No state is kept here and no result is checked, so a module takes part only if its
 * header is included and its call stands in this list. The program's entry point runs the sequence
 * before it builds the app.
 */
#include "app/Register.h"

#include "audio/AudioRegister.h"
#include "crosspromotion/CrossPromotionRegister.h"
#include "debugserver/DebugServerRegister.h"
#include "engine/anim/Register.h"
#include "engine/audio/AudioModule.h"
#include "engine/physics/Register.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Register.h"
#include "framework/FrameworkRegister.h"
#include "frontend/FrontendRegister.h"
#include "frontend/levelselect/LevelSelectRegister.h"
#include "gameplay/GameplayRegister.h"
#include "gameplay/bonus/BonusScreensRegister.h"
#include "gameplay/LevelRegister.h"
#include "gameplay/level/LevelPlayRegister.h"
#include "localisation/LocalisationRegister.h"
#include "monetisation/MonetisationRegister.h"

namespace game {

void RegisterAll() {
    // Engine modules first, then the game's; each module adds its one Register() call here.
    engine::RegisterCoreTypes();
    engine::audio::Register();
    engine::physics::Register();
    engine::render::Register();
    engine::ui::Register();
    engine::anim::Register();
    Brackenfold::RegisterFramework();
    RegisterAudio();
    RegisterLocalisation();
    RegisterGameplay();
    RegisterLevelPlay();
    RegisterLevel();
    Orvex::MonetisationManager::Register();
    Orvex::CrossPromotion::Register();
    RegisterFrontend();
    RegisterLevelSelect();
    RegisterBonusScreens();
    Brackenfold::DebugServer::Register();
}

} // namespace game
