/*
 * Loads small JSON settings files and checks which physics steps and gravities are taken over and
 * which are refused with a log line.
 */
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct StepCase {
    const char* json;
    float step;
    bool logged;
};

// An absurd physics step would stop physics or spin the frame away: it is refused with a
// log line and the default serves.
TEST(ProjectSettings, AbsurdStepsAndGravityAreRefused) {
    Log::SetEcho(false);
    TempFolder dir;
    // Load changes the one shared settings object in place, so its former values are put back at
    // the end.
    const ProjectSettings saved = ProjectSettings::Get();
    const StepCase cases[] = {
        {R"({"fixedTimestep": 0.01})", 0.01f, false},
        {R"({"fixedTimestep": 1e308})", 0.02f, true},
        {R"({"fixedTimestep": -0.02})", 0.02f, true},
        {R"({"fixedTimestep": 0})", 0.02f, true},
        {R"({"fixedTimestep": 1e-30})", 0.02f, true},
        {R"({"fixedTimestep": 0.02, "gravity": [0, -1e308]})", 0.02f, true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.json);
        ASSERT_TRUE(WriteFileAtomic(dir.Path() / "settings.json", c.json));
        // A new capture for each case, so a line logged by one can't count for the next.
        LogCapture log;
        EXPECT_TRUE(ProjectSettings::Get().Load((dir.Path() / "settings.json").string()));
        EXPECT_FLOAT_EQ(ProjectSettings::Get().fixedTimestep, c.step);
        // A float ends near 3.4e38, so -1e308 doesn't fit one.
        EXPECT_TRUE(std::isfinite(ProjectSettings::Get().gravity.y));
        EXPECT_EQ(log.Contains("is out of range"), c.logged);
    }
    ProjectSettings::Get() = saved;
}

} // namespace
} // namespace engine
