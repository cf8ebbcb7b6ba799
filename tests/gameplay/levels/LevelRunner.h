#pragma once
#include <string>

namespace levelplay {

// One automatic run of a loaded level scene.
struct RunResult {
    bool finished = false;
    std::string failure;  // why and where the run stopped, when it did not finish
    int frames = 0;
    int taps = 0;
    float heroX = 0;
};

// Plays the loaded level with the automatic player, one 0.02 s frame at a time, until the hero
// has passed the stage-end sensor (regular levels) or run `distance` units (endless levels),
// dies, or `maxFrames` pass. `step` runs one frame.
template <class StepFn>
RunResult PlayLoadedLevel(bool endless, float distance, int maxFrames, StepFn&& step);
// The same, handing `playerTime` the time the automatic player took before each frame.
template <class StepFn, class PlayerTimeFn>
RunResult PlayLoadedLevel(bool endless, float distance, int maxFrames, StepFn&& step, PlayerTimeFn&& playerTime);

} // namespace levelplay

#include "tests/gameplay/levels/LevelRunner.inl"
