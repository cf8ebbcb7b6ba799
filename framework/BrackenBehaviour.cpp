/*
 * Ties a component to the game state and runs its timers. beginBehaviour copies the current pause
 * state and starts DelayedUpdate, which calls Setup later; teardownBehaviour takes the
 * registration back. Delayed calls share one map from key to coroutine, which each start,
 * replacement and finish must keep in step.
 */
#include "framework/BrackenBehaviour.h"

#include "engine/core/Time.h"
#include "framework/GameState.h"
#include "framework/Services.h"

namespace Brackenfold {

void BrackenBehaviour::HandleInputUp(Scaffolding::InputTracker&) { _inputDown = false; }
void BrackenBehaviour::HandleInputDown(Scaffolding::InputTracker&) { _inputDown = true; }

void BrackenBehaviour::Setup() {
    if (GameState* state = Services::State()) state->RegisterBehaviour(this);
}

void BrackenBehaviour::beginBehaviour() {
    if (GameState* state = Services::State()) _paused = state->IsPaused();
    StartCoroutine(DelayedUpdate());
}

engine::Coroutine BrackenBehaviour::DelayedUpdate() {
    co_await engine::WaitForSeconds(0.1);
    Setup();
}

void BrackenBehaviour::teardownBehaviour() {
    if (GameState* state = Services::State()) state->RemoveBheaviour(this);
}

void BrackenBehaviour::GameService_State_GamePaused() {
    _paused = true;
    GamePaused();
}

void BrackenBehaviour::GameService_State_GameResumed() {
    _paused = false;
    GameResumed();
}

void BrackenBehaviour::UpdateIdle() {
    if (!_canPlayIdle) {
        ResetIdle();
        return;
    }
    // The call that reaches the limit only counts: with _idleTime 15 and frames of 0.5 s, 30 calls
    // add up to 15 and the 31st plays.
    if (_idleCounter < _idleTime) {
        _idleCounter += engine::Time::deltaTime();
        return;
    }
    PlayIdle();
    ResetIdle();
}

int BrackenBehaviour::RandomiseIndex(const std::vector<std::string>& list) {
    return engine::Random::Range(0, static_cast<int>(list.size()));
}

std::string BrackenBehaviour::GetNextIdleSounds(const std::vector<std::string>& list, int& index) {
    if (list.empty()) return {};
    ++index;
    // An index of -1 starts at the first entry; with three entries, 2 becomes 3 and wraps to 0.
    if (index < 0 || index >= static_cast<int>(list.size())) index = 0;
    return list[static_cast<size_t>(index)];
}

void BrackenBehaviour::DelayedCall(const std::string& key, std::function<void()> action, float delay) {
    if (auto it = _runningDelayedCalls.find(key); it != _runningDelayedCalls.end()) {
        StopCoroutine(it->second);
        _runningDelayedCalls.erase(it);
    }
    if (delay <= 0.f) {
        if (action) action();
        return;
    }
    // The delay is above 0 here, so the routine waits at least once and cannot erase its key
    // before this entry is stored.
    _runningDelayedCalls[key] = StartCoroutine(DelayedCallRoutine(key, std::move(action), delay));
}

void BrackenBehaviour::StopAllDelayedCalls() {
    for (auto& [key, id] : _runningDelayedCalls) StopCoroutine(id);
    _runningDelayedCalls.clear();
}

engine::Coroutine BrackenBehaviour::DelayedCallRoutine(std::string key, std::function<void()> action, float delay) {
    float remaining = delay;
    while (remaining > 0.f) {
        co_await engine::WaitForEndOfFrame();
        if (!_paused) remaining -= engine::Time::deltaTime();
    }
    // The key is released before the action runs, so the action can schedule a new call under the
    // same key without stopping the coroutine it runs in.
    _runningDelayedCalls.erase(key);
    if (action) action();
}

} // namespace Brackenfold
