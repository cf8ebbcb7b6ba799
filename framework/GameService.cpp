#include "framework/GameService.h"

#include "framework/GameData.h"
#include "framework/GameResources.h"

GameData* GameService::Data() { return _data.get(); }
Brackenfold::GameResources* GameService::Resources() { return _resources.get(); }

void GameService::PostServiceSetup() {
    Services::PostServiceSetup();
    _data = CreateGenericService<GameData>("GameData");
    _resources = CreateGenericService<Brackenfold::GameResources>("GameResources");
}
