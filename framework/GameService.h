#pragma once
#include "engine/core/Object.h"
#include "framework/Services.h"

class GameData;
namespace Brackenfold { class GameResources; }

// The game's services object: the framework services, then GameData and GameResources.
class GameService : public Brackenfold::Services {
public:
    // Each is set once at start-up and reads null before that.
    static GameData* Data();
    static Brackenfold::GameResources* Resources();

protected:
    void PostServiceSetup() override;

private:
    static inline engine::Ref<GameData> _data;
    static inline engine::Ref<Brackenfold::GameResources> _resources;
};
