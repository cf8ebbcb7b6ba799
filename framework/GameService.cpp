/*
 * Creates the game's own services on top of the framework's and hands them out through static
 * accessors, so callers need no GameService instance.
 */
#include "framework/GameService.h"

#include "framework/GameData.h"
#include "framework/GameResources.h"

#if GAME_DEBUG_SERVER
#include "debugserver/DebugServer.h"
#endif

GameData* GameService::Data() { return _data.get(); }
Brackenfold::GameResources* GameService::Resources() { return _resources.get(); }

void GameService::PostServiceSetup() {
    // The base set-up goes first, so GameData and GameResources are created after it.
    Services::PostServiceSetup();
    _data = CreateGenericService<GameData>("GameData");
    _resources = CreateGenericService<Brackenfold::GameResources>("GameResources");
#if GAME_DEBUG_SERVER
    // Developers' builds only (cmake -DGAME_DEBUG_SERVER=ON): the shipped game never serves.
    CreateGenericService<Brackenfold::DebugServer::DebugServer>("DebugServer");
#endif
}
