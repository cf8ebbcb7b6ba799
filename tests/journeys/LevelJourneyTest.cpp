#include "tests/journeys/JourneyDriver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

namespace journey {
namespace {

using LevelJourney = JourneyTest;

TEST_F(LevelJourney, FirstStartPlaysTheTutorialAndContinuesToTheLevelSelect) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    EXPECT_EQ(Scene(), "LevelSelect");
    EXPECT_GE(CardPlayButtons().size(), 6u);
}

TEST_F(LevelJourney, RegularLevelPausesResumesGoesHomeAndReplaysFromTheEndPane) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    // the first regular level
    ASSERT_TRUE(TapObject(*CardPlayButtons().at(0)));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 8));
    Frames(30);

    // pause and resume with the pause button
    ASSERT_TRUE(Tap("PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Drawn("HomeButton"));
    ASSERT_TRUE(Tap("PauseButton"));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(Drawn("HomeButton"));

    // the back key opens and closes the pause pane
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Drawn("HomeButton"));
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);

    // going to the background pauses
    app->world().SendApplicationPause(true);
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(Drawn("HomeButton"));
    app->world().SendApplicationPause(false);

    // home leaves for the level select
    ASSERT_TRUE(Tap("HomeButton"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 3));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    Frames(60);

    // play it through, then replay from the end pane
    ASSERT_TRUE(TapObject(*CardPlayButtons().at(0)));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 12));
    Frames(5);
    ASSERT_TRUE(PlayToEndPane());
    EXPECT_FALSE(Drawn("PauseButton"));
    Frames(60 * 4);
    ASSERT_TRUE(Tap("RestartButton"));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 8));
    Frames(5);
    EXPECT_FALSE(EndPaneShown());
    EXPECT_TRUE(Drawn("PauseButton"));
}

} // namespace
} // namespace journey
