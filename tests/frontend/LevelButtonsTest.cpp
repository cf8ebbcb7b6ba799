/*
 * Checks what the restart and pause buttons report and what they do to the time scale. The restart
 * button serves two panes and tells them apart by the time scale alone, and the pause button stops
 * time on a tap and lets the back key start it again. The tests read the events from the fixture's
 * trail.
 */
#include "frontend/FrontendFixture.h"

#include "engine/input/Input.h"
#include "frontend/widgets/MenuButtons.h"
#include "frontend/widgets/PauseButton.h"

namespace {
using engine::GameObject;

struct RestartCase {
    const char* name;
    float timeScale;   // below 1: from the pause pane
    const char* button;
    const char* level;
};

class RestartButtonTest : public frontendtest::FrontendTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartButtonTest, ThePaneDecidesBetweenRestartAndReplay) {
    const RestartCase& c = GetParam();
    // The button restarts the level in play, so a level manager must exist first; the trail is
    // cleared afterwards to leave out the events of this start.
    GameManager::instance->createLevelManager(Level(GameCharacter::SWIFTAIL, 3), false);
    Step(2);
    ASSERT_TRUE(GameManager::instance->LM);
    trail.clear();
    auto* restart = GameObject::Create("Restart")->AddComponent<RestartButton>();
    engine::Time::SetTimeScale(c.timeScale);
    restart->onClick();
    // Index 3 is the fourth level, so the expected button event from the pause pane ends in
    // "Restart_Level_Swiftail_04".
    const std::string name = GameManager::GetCharacterString(GameCharacter::SWIFTAIL) + "_04";
    EXPECT_TRUE(Saw("game button Button=" + std::string(c.button) + name));
    EXPECT_TRUE(Saw("game level " + name + "=" + c.level));
    EXPECT_EQ(Count("trigger LevelRestart"), 1);
    // Time must run again after a restart from the pause pane, where the scale was 0.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, RestartButtonTest,
                         ::testing::Values(RestartCase{"FromPause", 0.0f, "Restart_Level_", "Restart"},
                                           RestartCase{"FromEnd", 1.0f, "Replay_Level_", "Replay"}),
                         [](const auto& info) { return std::string(info.param.name); });

class PauseAnalyticsTest : public frontendtest::FrontendTest {};

TEST_F(PauseAnalyticsTest, TheButtonReportsAndTheBackKeyDoesNot) {
    auto* pause = GameObject::Create("Pause")->AddComponent<PauseButton>();
    pause->onClick();
    EXPECT_TRUE(Saw("game button Button=Pause_On"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Drops the Pause_On event, so the count below covers just the back key, which resumes the
    // game without a button event.
    trail.clear();
    engine::input::Input::InjectBackKey();
    Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Count("game button"), 0);
}

} // namespace
