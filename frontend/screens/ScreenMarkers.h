#pragma once
#include "engine/core/Component.h"

// Turns its object about local Z by -100 degrees per second of frame time.
class LoadingSpinner final : public engine::Behaviour {
public:
    void Update() override;
};

// Releases unused assets and goes on to the level select.
class EmptyScene final : public engine::Behaviour {
public:
    void Start() override;
};

class LevelCompleteController final : public engine::Behaviour {};

// Reports the hero select as the current screen.
class ScreenCharSelect final : public engine::Behaviour {
public:
    void Start() override;
};

// Reports the level select of the selected hero as the current screen.
class ScreenLevelSelect final : public engine::Behaviour {
public:
    void Start() override;
};
