#pragma once
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "gameplay/progress/GameLevel.h"
#include "gameplay/progress/LevelData.h"

// The base of the level lists' tiles. Holds a copy of its catalogue entry (none for a
// chapter card) and the level's saved record (null when never finished).
class Card : public engine::Behaviour {
public:
    engine::Vector3 position;
    std::shared_ptr<LevelData> levelData;
    std::optional<GameLevel> gameLevel;

    virtual void SetActive(bool) {}
};
