/*
 * Lays pooled modules end to end as the view moves on. Start places the first two; Update waits
 * for the newer one's origin to pass the left screen edge, then hides the older one and appends
 * another. The two stored indexes move along with the two module references.
 */
#include "gameplay/objects/EndlessLevelController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "gameplay/level/GameplayBridge.h"
#include "gameplay/objects/LevelModule.h"

float EndlessLevelController::WidthOf(const engine::GameObject& module) {
    auto* m = module.GetComponent<LevelModule>();
    // A module without the component gets the default width, read from a temporary LevelModule.
    return m ? m->_moduleWidth : LevelModule{}._moduleWidth;
}

void EndlessLevelController::Start() {
    const int pool = static_cast<int>(_modules.size());
    if (pool < 3)
        engine::Log::Error("EndlessLevelController: the module pool holds " + std::to_string(pool) +
                           " modules; at least three are needed, the level reuses what there is");
    engine::GameObject* first = pool > 0 ? _modules[0].get() : nullptr;
    if (!first) return;
    first->SetActive(true);
    engine::Vector3 p = first->transform().position();
    p.x = -12;
    first->transform().SetPosition(p);
    _prevModule = first;
    _moduleId0 = 0;
    engine::GameObject* second = pool > 1 ? _modules[1].get() : nullptr;
    // With a single module _currentModule stays empty, so Update returns early and that module
    // remains.
    if (!second) return;
    second->SetActive(true);
    second->transform().SetPosition({-12 + WidthOf(*first), p.y, p.z});
    _currentModule = second;
    _moduleId1 = 1;
}

int EndlessLevelController::drawModule() const {
    const int pool = static_cast<int>(_modules.size());
    if (pool < 3) return _moduleId0;  // two modules alternate
    // Redraws until the index differs from both recent ones. With at least three modules one is
    // always left: in a pool of 5 with 1 and 4 in use, 0, 2 or 3 comes out.
    int drawn = engine::Random::Range(0, pool);
    while (drawn == _moduleId0 || drawn == _moduleId1) drawn = engine::Random::Range(0, pool);
    return drawn;
}

void EndlessLevelController::Update() {
    engine::GameObject* current = _currentModule.get();
    if (!current) return;
    if (gameplay::WorldToViewport(current->transform().position()).x >= 0) return;
    const int drawn = drawModule();
    engine::GameObject* next = drawn >= 0 && drawn < static_cast<int>(_modules.size()) ? _modules[drawn].get() : nullptr;
    // An empty slot changes nothing; the next frame draws again.
    if (!next) return;
    // Must come before next is activated: in a pool of two both are the same object, and the
    // reverse order would hide the module just appended.
    if (engine::GameObject* prev = _prevModule.get()) prev->SetActive(false);
    _prevModule = current;
    _moduleId0 = _moduleId1;
    _moduleId1 = drawn;
    next->SetActive(true);
    const engine::Vector3 at = current->transform().position();
    next->transform().SetPosition({at.x + WidthOf(*current), at.y, at.z});
    if (auto* module = next->GetComponent<LevelModule>()) module->ResetState();
    _currentModule = next;
}

void EndlessLevelController::Register() {
    engine::reflect::Type<EndlessLevelController>("EndlessLevelController")
        .Base<engine::Behaviour>()
        .Field("_modules", &EndlessLevelController::_modules);
}
