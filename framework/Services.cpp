/*
 * Creates the framework services at start-up and hands them out through static accessors. Setup
 * runs the base set-up first, then the services between two subclass hooks, so PreServiceSetup
 * comes before this object has created a service and PostServiceSetup after all four are
 * published.
 */
#include "framework/Services.h"

#include "audio/SoundManager.h"
#include "framework/BF_BuildSettings.h"
#include "framework/GameState.h"
#include "localisation/CMS.h"

namespace Brackenfold {

BF_BuildSettings* Services::BuildSettings() { return _buildSettings.get(); }
SoundManager* Services::Sound() { return _sound.get(); }
GameState* Services::State() { return _state.get(); }
Brackenfold::CMS* Services::CMS() { return _cms.get(); }

void Services::Setup(BaseAppController* controller) {
    // The search counts this object too, so two means another Services is already there.
    if (engine::GameObject::FindObjectsOfType<Services>().size() >= 2) {
        engine::GameObject::DestroyImmediate(&gameObject());
        return;
    }
    AbstractStartupObject::Setup(controller);
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    PreServiceSetup();
    // Fixed order: a service's Setup may use the services published before it.
    _buildSettings = CreateGenericService<BF_BuildSettings>("BF_BuildSettings");
    _sound = CreateGenericService<SoundManager>("SoundManager");
    _cms = CreateGenericService<Brackenfold::CMS>("CMS");
    _state = CreateGenericService<GameState>("GameState");
    PostServiceSetup();
    SetupComplete();
}

} // namespace Brackenfold
