#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Transform.h"

#include "framework/InputTracker.h"

namespace Brackenfold {

// Base of framework-driven components: 0.1 s after its start it registers with the game
// state, which then calls UpdateLoop and FixedUpdateLoop; it keeps an idle timer and runs
// keyed delayed calls that stand still while it is paused.
class BrackenBehaviour : public engine::Behaviour {
public:
    void Awake() override {
        _transform = &transform();
        prepareBehaviour();
    }
    void Start() override { beginBehaviour(); }
    void OnDestroy() override { teardownBehaviour(); }

    virtual void HandleInputUp(Scaffolding::InputTracker& tracker);
    virtual void HandleInputDown(Scaffolding::InputTracker& tracker);
    // Registers with the game state.
    virtual void Setup();
    virtual void GamePaused() {}
    virtual void GameResumed() {}
    virtual void UpdateLoop() {}
    virtual void FixedUpdateLoop() {}
    // Counts game time while idling is allowed; PlayIdle once _idleTime is reached.
    virtual void UpdateIdle();
    virtual void ResetIdle() { _idleCounter = 0.f; }
    virtual void PlayIdle() {}

    void GameService_State_GamePaused();
    void GameService_State_GameResumed();

    // A random index into `list`.
    static int RandomiseIndex(const std::vector<std::string>& list);
    // Advances `index` by one (wrapping) and returns that entry; empty for an empty list.
    static std::string GetNextIdleSounds(const std::vector<std::string>& list, int& index);

    // Calls `action` after `delay` seconds of unpaused game time. One pending call per key:
    // a new call with a pending key replaces it. A delay of 0 or less runs at once.
    void DelayedCall(const std::string& key, std::function<void()> action, float delay);
    void StopAllDelayedCalls();
    bool HasDelayedCall(const std::string& key) const { return _runningDelayedCalls.count(key) > 0; }

    bool IsPaused() const { return _paused; }
    bool IsInputDown() const { return _inputDown; }

protected:
    // Caches the transform (Awake does too, so overrides need not call this).
    virtual void prepareBehaviour() { _transform = &transform(); }
    virtual void beginBehaviour();
    virtual void teardownBehaviour();
    virtual engine::Coroutine DelayedCallRoutine(std::string key, std::function<void()> action, float delay);

    bool _paused = false;
    bool _canStartOverUI = false;
    float _idleCounter = 0.f;
    float _idleTime = 15.f;
    bool _canPlayIdle = false;
    bool _inputDown = false;
    Scaffolding::InputTracker* _currentTracker = nullptr;
    // Its own transform, which lives as long as this component.
    engine::Transform* _transform = nullptr;

private:
    friend class GameState;
    engine::Coroutine DelayedUpdate();

    std::map<std::string, engine::CoroutineId> _runningDelayedCalls;
};

} // namespace Brackenfold
