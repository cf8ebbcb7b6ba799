#pragma once
#include <string>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "gameplay/progress/GameLevel.h"
#include "support/EngineTest.h"

namespace levelplay {

// The shipped level scenes, loaded from the built assets folder and stepped headless at one
// physics step a frame (0.02 s).
class ShippedLevelTest : public testsupport::EngineTest {
public:
    // Every level of the catalogue: each hero's regular levels, then the bonus levels.
    static std::vector<GameLevel> Catalogue();

protected:
    void SetUp() override;
    void TearDown() override;

    bool Load(const std::string& scene);
    // Levels loaded from now on show a view of this width to height (a 4:3 screen is the
    // middle of the 16:9 one).
    void UseViewAspect(float aspect);

private:
    engine::ProjectSettings savedSettings_;
};

} // namespace levelplay
