/*
 * Drives GameManager's level flow from the request to the next screen and checks the order of
 * everything it reports. Fake trigger and analytics services and a scene listener write lines into
 * one trail through the global gTrail, and each test compares that trail with an exact list. A
 * request asks the trigger manager first, and the answer leads to a scene load on a later frame,
 * so tests alternate between calling, answering and stepping frames. The fake can hold its answers
 * back, which lets a test look at the state while a request is pending.
 */
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "framework/GameData.h"
#include "framework/GameService.h"
#include "frontend/screens/CharSelectButton.h"
#include "frontend/widgets/PauseButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelManager.h"
#include "localisation/LanguageController.h"
#include "monetisation/MonetisationManager.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
namespace mm = Orvex::MonetisationManager;
using engine::GameObject;
using engine::scene::SceneManager;
using Trail = std::vector<std::string>;

// Everything the flow does that a player or the studio would see, in order.
Trail* gTrail = nullptr;
// Does nothing while no trail is set, so events sent outside a test's set-up and tear-down leave
// no trace.
void Note(const std::string& line) {
    if (gTrail) gTrail->push_back(line);
}

// The trigger manager's answers: at once with `answer`, or held until Answer().
class TriggerManager final : public mm::MonetisationManager {
public:
    void EventTrigger(const std::string& triggerID, const std::string& subTriggerID,
                      std::function<void(bool)> callback) override {
        // Noted before the answer is given, so whatever the callback reports comes after the
        // trigger in the trail.
        Note("trigger " + triggerID + " " + subTriggerID);
        if (hold) {
            held.push_back(std::move(callback));
            return;
        }
        if (callback) callback(answer);
    }
    // Answers the oldest held request first. The callback is moved out and removed from the queue
    // before it runs, so a callback that raises another trigger can add to the queue without
    // disturbing this one.
    void Answer(bool success) {
        ASSERT_FALSE(held.empty());
        auto callback = std::move(held.front());
        held.pop_front();
        callback(success);
    }
    bool hold = false;
    bool answer = true;
    std::deque<std::function<void(bool)>> held;
};

class LevelEvents final : public mm::MonetisationAnalytics {
public:
    bool CanUseAnalytics() const override { return true; }
    void LogEvent(const std::string& name, const mm::AnalyticsParameters& parameters) override {
        std::string line = "mm " + name;
        // Of the parameters, the level's ID alone goes into the line, which keeps expected trails
        // short, such as "mm TestGroupLevelStarted " followed by the ID.
        for (const auto& [key, value] : parameters)
            if (key == "LevelNumber") line += " " + value;
        Note(line);
    }
};

class GameEvents final : public engine::platform::AnalyticsService {
public:
    void CheckDependencies(CheckCallback done) override { done(engine::platform::DependencyStatus::Available); }
    void LogEvent(const std::string& name, const engine::platform::AnalyticsParameters& parameters) override {
        // Takes the value of the first parameter and leaves out its key; an event without
        // parameters ends in a space.
        Note("game " + name + " " + (parameters.empty() ? "" : parameters.front().second));
    }
};

// A menu scene with the services and the game manager, a trigger manager, and the scenes of
// the level flow; every scene load and event lands in `trail`.
class LevelFlowTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gTrail = &trail;
        // Saved progress is static, so a last level or unlocked bonus from an earlier test would
        // change where the flow leads.
        DataManager::ResetForTests();
        GameManager::userSelectedCharacter = GameCharacter::SWIFTAIL;
        GameManager::SELECTED_CHAPTER = 0;
        WriteScene("Menu", {{"objects",
                             {{{"id", 1}, {"name", "AppController"},
                               {"components", {{{"type", "Brackenfold::BaseAppController"}, {"StartupItems", {{{"ref", 2}}}}}}}},
                              {{"id", 2}, {"name", "GameService"}, {"components", {{{"type", "GameService"}}}}},
                              {{"id", 3}, {"name", "GameManager"}, {"components", {{{"type", "GameManager"}}}}}}}});
        fs::copy_file(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes/Transition.json",
                      dir / "assets/scenes/Transition.json");
        // These scenes need no objects: the tests check just that they are loaded by name.
        const nlohmann::json empty = {{"objects", nlohmann::json::array()}};
        WriteScene("LevelSelect", empty);
        WriteScene("BonusUnlock", empty);
        engine::platform::Platform::SetAnalytics(std::make_unique<GameEvents>());
        ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
        GameService::Data()->CanUseAnalytics = true;
        // The raw pointer belongs to the created object; it is valid until that object is
        // destroyed.
        manager = GameObject::Create("MonetisationManager", nullptr)->AddComponent<TriggerManager>();
        manager->SetAnalytics(std::make_shared<LevelEvents>());
        // The returned handle is kept because removing the listener in TearDown needs it.
        sceneListener = SceneManager::AddSceneLoadedListener([](const std::string& name) { Note("scene " + name); });
        Step(2);
        gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // A copy of the fourth Swiftail level. Tests that compare addresses must go back to the
        // catalogue, as this copy has its own.
        level = GameManager::GetCharacterLevels(GameCharacter::SWIFTAIL)[3];
        // The level's scene holds a PauseButton so that the restart test can watch its canPause
        // flag.
        WriteScene(level.Scene, {{"objects", {{{"name", "Pause"}, {"components", {{{"type", "PauseButton"}}}}}}}});
        // Loading the menu has already left lines behind; each test starts from an empty trail.
        trail.clear();
    }
    // The listener and gTrail go first, because both lead to the trail member, which dies with the
    // fixture. The time scale goes back to 1 since tests leave it at other values, such as 600.
    void TearDown() override {
        SceneManager::RemoveSceneLoadedListener(sceneListener);
        gTrail = nullptr;
        engine::Time::SetTimeScale(1);
        LanguageController::ResetForTests();
        DataManager::ResetForTests();
        EngineTest::TearDown();
        GameManager::SELECTED_CHAPTER = 0;
    }
    // The transition takes 5 s of game time.
    void ThroughTransition() { Step(5 * 60 + 5); }
    // Compares the whole trail and then empties it, so a call covers what happened since the
    // previous one and an unexpected extra line fails.
    void ExpectTrail(const Trail& expected) {
        EXPECT_EQ(trail, expected);
        trail.clear();
    }

    Trail trail;
    TriggerManager* manager = nullptr;
    GameManager* gm = nullptr;
    GameLevel level;
    int sceneListener = 0;
};

TEST_F(LevelFlowTest, StartRestartAndFinishGoThroughTheirTriggers) {
    gm->createLevelManager(level, false);
    const std::string id = level.ID, sub = level.SubTrigger();
    // The fake answers at once here, so selection, trigger and start are all reported inside the
    // one call, before any frame runs.
    ExpectTrail({"mm TestGroupLevelSelected " + id, "trigger LevelStart " + sub, "mm TestGroupLevelStarted " + id});
    ASSERT_NE(gm->LM, nullptr);
    EXPECT_EQ(gm->LM->ID(), id);
    // The stored last level is a pointer into the catalogue, filed under the character and chapter
    // 0.
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SWIFTAIL, 0), &GameManager::GetCharacterLevels(GameCharacter::SWIFTAIL)[3]);

    Step(1);
    ExpectTrail({"scene Transition"});
    // At 60 frames a second this is 290 frames, about 4.8 s, just short of the 5 s transition; the
    // 15 frames below carry it past.
    Step(5 * 60 - 10);
    EXPECT_TRUE(trail.empty()) << "the level waits for the transition's tweens and fade";
    Step(15);
    ExpectTrail({"scene " + level.Scene});

    manager->hold = true;
    // The transition runs on game time, so with the scale left at 0 the restarted level would not
    // be reached. The answer must therefore set it back to 1.
    engine::Time::SetTimeScale(0);  // the pause pane is open
    gm->restartLevel();
    auto* pause = GameObject::FindObjectOfType<PauseButton>();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(pause->canPause) << "no pause pane while the restart waits";
    ExpectTrail({"trigger LevelRestart " + sub});
    // Unlike a start, which a refusal cancels, a restart uses the answer merely as the signal to
    // continue.
    manager->Answer(false);  // a restart goes ahead whatever the answer
    EXPECT_TRUE(pause->canPause);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Step(1);
    ThroughTransition();
    ExpectTrail({"mm TestGroupLevelRestarted " + id, "scene Transition", "scene " + level.Scene});

    gm->EndLevel();
    // The trigger manager still holds its answers, so LevelSelect has to wait for the call below.
    gm->finishCurrentLevel();
    manager->Answer(true);
    Step(1);
    ExpectTrail({"mm TestGroupLevelCompleted " + id, "trigger LevelFinish " + sub, "scene LevelSelect"});
}

// One way of asking for a level that gets refused, with what should become of the hero buttons.
struct RefusalCase {
    // Becomes the suffix of the test's name, so it may contain only letters, digits and
    // underscores.
    const char* name;
    // True asks through the character's tutorial, false through createLevelManager as a level card
    // does.
    bool tutorial;
    bool buttonsReleased;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedStart : public LevelFlowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedStart, StartsNoLevel) {
    const RefusalCase& c = GetParam();
    std::vector<Assets::scripts::ui::CharSelectButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(GameObject::Create("Hero", nullptr)->AddComponent<Assets::scripts::ui::CharSelectButton>());
        // Marks the button as already tapped, so a release can be told from a button that was left
        // alone.
        buttons.back()->clicked = true;
    }
    // Starts away from 0 so that the tutorial's switch to chapter 0 shows; the level card must
    // leave the 2 in place.
    GameManager::SELECTED_CHAPTER = 2;
    manager->answer = false;
    const GameLevel tutorial = GameManager::GetCharacterLevels(GameCharacter::GRAPPO)[0];
    if (c.tutorial)
        GameManager::StartCharacterTutorialLevel(GameCharacter::GRAPPO);
    else
        gm->createLevelManager(level, false);
    const GameLevel& asked = c.tutorial ? tutorial : level;
    EXPECT_EQ(GameManager::SELECTED_CHAPTER, c.tutorial ? 0 : 2);
    Step(2);
    // The request is reported and put to the trigger manager, but no started event and no scene
    // follow the refusal.
    ExpectTrail({"mm TestGroupLevelSelected " + asked.ID, "trigger LevelStart " + asked.SubTrigger()});
    EXPECT_EQ(gm->LM, nullptr);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Menu");
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SWIFTAIL, 0), nullptr);
    for (auto* b : buttons) EXPECT_EQ(b->clicked, !c.buttonsReleased);

    // The refusal ends the request: the next tap is heard.
    manager->answer = true;
    // Would be ignored if the refused request still counted as pending.
    gm->createLevelManager(level, false);
    EXPECT_NE(gm->LM, nullptr);
}

INSTANTIATE_TEST_SUITE_P(LevelFlow, RefusedStart,
                         ::testing::Values(RefusalCase{"TutorialReleasesTheHeroButtons", true, true},
                                           RefusalCase{"LevelCardLeavesThemAlone", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFlowTest, RequestsWhileOneIsPendingAreIgnored) {
    // An advert is on screen: further taps, restarts and finishes change nothing.
    manager->hold = true;
    gm->createLevelManager(level, false);
    // A different level is asked for on purpose: had this call replaced the first request, its ID
    // would appear in the trail below.
    gm->createLevelManager(GameManager::GetCharacterLevels(GameCharacter::SWIFTAIL)[4], false);
    gm->restartLevel();
    gm->finishCurrentLevel();
    // One held callback means that none of the three later calls reached the trigger manager.
    EXPECT_EQ(manager->held.size(), 1u);
    manager->Answer(true);
    Step(1);
    ExpectTrail({"mm TestGroupLevelSelected " + level.ID, "trigger LevelStart " + level.SubTrigger(),
                 "mm TestGroupLevelStarted " + level.ID, "scene Transition"});

    // Answered at once, a double tap in one frame still starts one level.
    manager->hold = false;
    ThroughTransition();
    trail.clear();
    // Drops the earlier run so that the next request has to create a new one.
    gm->LM.reset();
    gm->createLevelManager(level, false);
    // This shared copy keeps the run alive, so a replacement could not reuse its address and pass
    // the comparison by chance.
    auto first = gm->LM;
    // The first tap has been answered, but its scene has not loaded yet; the request stays pending
    // until then, which is what stops this second tap.
    gm->createLevelManager(level, false);
    EXPECT_EQ(gm->LM, first);
    Step(1);
    ExpectTrail({"mm TestGroupLevelSelected " + level.ID, "trigger LevelStart " + level.SubTrigger(),
                 "mm TestGroupLevelStarted " + level.ID, "scene Transition"});
    EXPECT_FALSE(gm->IsLevelRequestPending()) << "the next screen may ask again";
}

TEST_F(LevelFlowTest, ALevelOpenedDirectlyUsesItsOwnRun) {
    ASSERT_TRUE(SceneManager::LoadSceneNow(level.Scene));
    // Sets the run without createLevelManager, so no trigger is asked and no selected or started
    // event is sent.
    gm->setLevelManager(level);  // as the level controller does
    trail.clear();
    gm->QuitLevel();
    gm->EndLevel();
    gm->finishCurrentLevel();
    Step(1);
    ExpectTrail({"mm TestGroupLevelCancelled " + level.ID, "mm TestGroupLevelCompleted " + level.ID,
                 "trigger LevelFinish " + level.SubTrigger(), "scene LevelSelect"});
    ASSERT_TRUE(SceneManager::LoadSceneNow(level.Scene));
    trail.clear();
    // The run is not set again after finishing, so the restart has to use the one still held.
    gm->restartLevel();
    Step(1);
    ExpectTrail({"trigger LevelRestart " + level.SubTrigger(), "mm TestGroupLevelRestarted " + level.ID,
                 "scene Transition"});
}

TEST_F(LevelFlowTest, WithoutATriggerManagerTheLevelStartsAtOnce) {
    // Immediate destruction clears Instance before the request below; the manager pointer must not
    // be used after this.
    GameObject::DestroyImmediate(&manager->gameObject());
    ASSERT_FALSE(mm::MonetisationManager::Instance);
    gm->createLevelManager(level, false);
    Step(1);
    // The level events went through the destroyed manager, so the scene change is all that is left
    // in the trail.
    ExpectTrail({"scene Transition"});
    ASSERT_NE(gm->LM, nullptr);
    EXPECT_EQ(gm->LM->ID(), level.ID);
}

TEST_F(LevelFlowTest, FinishingAChapterWithEveryAmuletShowsTheBonusUnlockOnce) {
    // Finishing looks at this chapter, so the records saved below must belong to the same one.
    GameManager::SELECTED_CHAPTER = 1;
    for (const GameLevel& l : GameManager::GetCharacterLevelsByChapterNr(GameCharacter::SWIFTAIL, 1)) {
        LevelData record(l.ID);
        // Each level of the chapter needs both flags; completion alone does not stand for the
        // amulet.
        record.Complete = record.SwyftBonus = true;
        DataManager::saveLevelData(record);
    }
    gm->finishCurrentLevel();
    Step(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "BonusUnlock");
    // Once the unlock is saved, finishing the same full chapter goes to LevelSelect instead.
    DataManager::saveUnlockedChapterBonus(GameCharacter::SWIFTAIL, 1);
    gm->finishCurrentLevel();
    Step(1);
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "LevelSelect");
}

TEST_F(LevelFlowTest, AppNotificationsAndPlaytimeAreReported) {
    GameManager::CurrentActiveScreen = "Level";
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    world->SendApplicationFocus(false);
    world->SendApplicationQuit();
    ExpectTrail({"game app_pause Level", "game app_pause Level", "game app_resume Level", "game app_quit Level"});
    // Put back by hand because the fixture does not reset this static.
    GameManager::CurrentActiveScreen = "Splash";

    engine::Time::SetTimeScale(600);  // ten game minutes per real second
    // A frame now lasts 10 s of game time, so 350 frames make 3500 s, just under the 3600 s of an
    // hour.
    Step(6 * 60 - 10);
    EXPECT_TRUE(trail.empty()) << "not yet an hour";
    // Takes the total well past the hour, and still a single playtime line is expected.
    Step(20 * 60);
    ExpectTrail({"game playtime 1h"});
}

} // namespace
