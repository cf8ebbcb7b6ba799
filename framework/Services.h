#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/AbstractStartupObject.h"

class BF_BuildSettings;

namespace Brackenfold {

class CMS;
class GameState;
class SoundManager;

// The start-up object that creates the framework services, each on a child object named after
// its type, and publishes them. The first services object survives scene loads and lives for
// the whole run; a later one (the first scene loaded again) destroys itself and creates nothing.
class Services : public AbstractStartupObject {
public:
    // Each is set once at start-up and reads null before that.
    static BF_BuildSettings* BuildSettings();
    static SoundManager* Sound();
    static GameState* State();
    static Brackenfold::CMS* CMS();

    void Setup(BaseAppController* controller) override;

protected:
    virtual void PreServiceSetup() {}
    virtual void PostServiceSetup() {}

    // A new child object named `name` with a T on it, set up at once.
    template <class T>
    T* CreateGenericService(const std::string& name) {
        engine::GameObject* child = engine::GameObject::Create(name, &gameObject());
        T* service = child->AddComponent<T>();
        service->Setup();
        return service;
    }

    // An existing T anywhere in the loaded scenes, moved under this object and renamed, not set up.
    template <class T>
    T* FindService(const std::string& name) {
        T* service = engine::GameObject::FindObjectOfType<T>();
        if (!service) return nullptr;
        service->transform().SetParent(&transform());
        service->gameObject().set_name(name);
        return service;
    }

private:
    static inline engine::Ref<BF_BuildSettings> _buildSettings;
    static inline engine::Ref<SoundManager> _sound;
    static inline engine::Ref<GameState> _state;
    static inline engine::Ref<Brackenfold::CMS> _cms;
};

} // namespace Brackenfold
