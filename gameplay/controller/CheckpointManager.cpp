/*
 * Picks the respawn place by walking the sorted checkpoints from the left, remembering the last
 * one passed and stopping at the first one after it that is not passed. That stop also reports the
 * spawn.
 */
#include "gameplay/controller/CheckpointManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/LevelManager.h"

namespace {
float XOf(const engine::GameObject* go) { return go ? go->transform().position().x : 0.f; }

void ReportSpawn(size_t nextIndex) {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->LM) return;
    const auto idx = GameManager::GetCharacterLevelIndexAsString(GameManager::userSelectedCharacter, gm->LM->gameLevel());
    if (!idx) return;
    std::string number = std::to_string(nextIndex);
    if (nextIndex <= 9) number = "0" + number;
    GameManager::TrackEvent("level", GameManager::GetActiveCharacterString() + "_" + *idx, "Checkpoint_Spawn_" + number);
}
} // namespace

CheckpointManager::CheckpointManager(std::vector<engine::GameObject*> checkpoints) {
    std::stable_sort(checkpoints.begin(), checkpoints.end(),
                     [](const engine::GameObject* a, const engine::GameObject* b) { return XOf(a) < XOf(b); });
    for (engine::GameObject* c : checkpoints) _checkpoints.emplace_back(c);
}

// With checkpoints at x 10, 40 and 80 and targetX 50, the loop stops at index 2, reports
// Checkpoint_Spawn_02 and returns the position at 40. With targetX 90 it runs to the end and
// returns the position at 80 unreported. Empty references are skipped but still count in the
// index.
engine::Vector3 CheckpointManager::GetLastCheckpoint(float targetX) const {
    const engine::GameObject* candidate = nullptr;
    for (size_t i = 0; i < _checkpoints.size(); ++i) {
        const engine::GameObject* c = _checkpoints[i].get();
        if (!c) continue;
        if (XOf(c) < targetX) {
            candidate = c;
        } else if (candidate) {
            ReportSpawn(i);
            return candidate->transform().position();
        }
    }
    return candidate ? candidate->transform().position() : engine::Vector3{};
}
