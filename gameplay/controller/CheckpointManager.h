#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine { class GameObject; }

// The level's checkpoints, sorted by world x once when made (equal x keep their order), and
// where a hero that died at some x starts again.
class CheckpointManager final {
public:
    explicit CheckpointManager(std::vector<engine::GameObject*> checkpoints);

    // The world position of the last checkpoint strictly left of `targetX`, or the zero
    // vector when there is none. A checkpoint found with one at or right of `targetX` after it
    // is reported to analytics.
    engine::Vector3 GetLastCheckpoint(float targetX) const;
    void trackAction() {}

    size_t size() const { return _checkpoints.size(); }

private:
    std::vector<engine::Ref<engine::GameObject>> _checkpoints;
};
