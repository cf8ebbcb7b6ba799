#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Keeps two modules of the pool in place as the endless level's ground: once the newer one's
// left end leaves the screen, the older one retires and a module other than the two most
// recent is appended, its pick-ups reset. A pool of fewer than three cannot keep that rule:
// two modules then alternate, one module stays alone (logged once).
class EndlessLevelController final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> _modules;
    engine::Ref<engine::GameObject> _prevModule;
    engine::Ref<engine::GameObject> _currentModule;
    int _moduleId0 = -1;
    int _moduleId1 = -1;

    void Start() override;
    void Update() override;

    static void Register();

private:
    // The next module's pool index: never one of the two most recent while the pool allows it.
    int drawModule() const;
    static float WidthOf(const engine::GameObject& module);
};
