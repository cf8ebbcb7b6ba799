/*
 * Taps the hero buttons and follows a choice to its end: the tutorial through a LevelStart
 * trigger, or the chapter list once the hero has a finished level. SetUp opens the screen and
 * waits out its fade, so taps land on a screen that is ready. A choice takes effect only after a
 * flash, and in that time the buttons share a lock seen in their clicked flags. The trigger double
 * can hold its answer back, which lets a test refuse the start and see the lock released.
 */
#include "frontend/FrontendFixture.h"

#include "engine/input/Input.h"
#include "frontend/screens/CharSelectButton.h"
#include "frontend/screens/CharSelectButtonMediator.h"

namespace {
using namespace frontendtest;
using Assets::scripts::ui::CharSelectButton;
using Assets::scripts::ui::CharSelectButtonMediator;
using engine::GameObject;
using engine::input::Input;

// Screen points of the three hero buttons, left to right.
constexpr engine::Vector2 SWIFTAIL_AT{440, 500}, GRAPPO_AT{960, 500}, SKYWYN_AT{1480, 500};

class CharacterSelectTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        Open("CharacterSelect");
        Step(70);  // the screen's own fade from white
        trail.clear();
    }
    // A tap, then the 1 s flash before the choice.
    void Pick(engine::Vector2 at) {
        Input::InjectTap(at);
        // 70 frames are a little more than the 1 s flash at 60 frames a second.
        Step(70);
    }
    static std::vector<CharSelectButton*> Buttons() { return GameObject::FindObjectsOfType<CharSelectButton>(); }
};

struct PickCase {
    const char* name;
    engine::Vector2 at;
    GameCharacter hero;
    std::vector<std::pair<GameCharacter, size_t>> finished;  // levels with a saved record
    bool tutorial;
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class HeroPick : public CharacterSelectTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(HeroPick, StartsTheTutorialUntilOneOfTheHerosLevelsIsFinished) {
    const PickCase& c = GetParam();
    // The records are written after the screen has opened, so the choice has to look at the saved
    // data when it is made.
    for (const auto& [hero, index] : c.finished) Record(Level(hero, index));
    Pick(c.at);
    EXPECT_EQ(GameManager::userSelectedCharacter, c.hero);
    // The hero's level 0 is the tutorial.
    const GameLevel& tutorial = Level(c.hero, 0);
    EXPECT_EQ(Count("trigger LevelStart " + tutorial.SubTrigger()), c.tutorial ? 1 : 0);
    EXPECT_EQ(Saw("scene Transition"), c.tutorial);
    EXPECT_EQ(Saw("scene ChapterSelect"), !c.tutorial);
    EXPECT_TRUE(Saw("game button Button=Character_Select_" + GameManager::GetActiveCharacterString()));
    EXPECT_TRUE(Saw("game select Character_Select=" + GameManager::GetActiveCharacterString()));
}

// Another hero's records don't count, as "swiftail_others_played" shows with two of them. For the
// hero's own levels the index makes no difference: 0, 12 and 36 each skip the tutorial.
INSTANTIATE_TEST_SUITE_P(
    Picks, HeroPick,
    ::testing::Values(PickCase{"swiftail_new", SWIFTAIL_AT, GameCharacter::SWIFTAIL, {}, true},
                      PickCase{"swiftail_others_played", SWIFTAIL_AT, GameCharacter::SWIFTAIL,
                               {{GameCharacter::SKYWYN, 3}, {GameCharacter::GRAPPO, 0}}, true},
                      PickCase{"swiftail_played", SWIFTAIL_AT, GameCharacter::SWIFTAIL, {{GameCharacter::SWIFTAIL, 0}}, false},
                      PickCase{"grappo_new", GRAPPO_AT, GameCharacter::GRAPPO, {{GameCharacter::SWIFTAIL, 4}}, true},
                      PickCase{"grappo_played", GRAPPO_AT, GameCharacter::GRAPPO, {{GameCharacter::GRAPPO, 12}}, false},
                      PickCase{"skywyn_new", SKYWYN_AT, GameCharacter::SKYWYN, {{GameCharacter::GRAPPO, 2}}, true},
                      PickCase{"skywyn_played", SKYWYN_AT, GameCharacter::SKYWYN, {{GameCharacter::SKYWYN, 36}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterSelectTest, TwoQuickTapsOnTwoHeroesDoOneThing) {
    Input::InjectTap(SWIFTAIL_AT);
    // Two frames later the first tap's flash is still running, so the second tap meets the lock.
    Step(2);
    Input::InjectTap(GRAPPO_AT);
    Step(70);
    EXPECT_EQ(GameManager::userSelectedCharacter, GameCharacter::SWIFTAIL);
    // Given without a level, the text counts a start of whichever hero, so a second start by
    // Grappo would make it 2.
    EXPECT_EQ(Count("trigger LevelStart"), 1);
    EXPECT_EQ(Count("game select"), 1);
    for (auto* button : Buttons()) EXPECT_TRUE(button->clicked);
}

TEST_F(CharacterSelectTest, ARefusedTutorialReleasesTheHeroButtons) {
    // While hold is set, the trigger's callback waits in held until the test answers it.
    triggers->hold = true;
    Pick(SKYWYN_AT);
    // Must stop here if nothing is held, as front() on an empty container is undefined.
    ASSERT_EQ(triggers->held.size(), 1u);
    for (auto* button : Buttons()) EXPECT_TRUE(button->clicked);
    // False refuses the start: no scene change follows and the buttons become free again.
    triggers->held.front()(false);
    Step(2);
    EXPECT_FALSE(Saw("scene Transition"));
    for (auto* button : Buttons()) EXPECT_FALSE(button->clicked);
    triggers->hold = false;
    // Picks a different hero, to show that the refused choice leaves nothing behind that blocks
    // the next.
    Pick(GRAPPO_AT);
    EXPECT_EQ(GameManager::userSelectedCharacter, GameCharacter::GRAPPO);
    EXPECT_TRUE(Saw("scene Transition"));
}

TEST_F(CharacterSelectTest, TheBackKeyClosesAnOpenSettingsPaneFirst) {
    auto* mediator = GameObject::FindObjectOfType<CharSelectButtonMediator>();
    ASSERT_NE(mediator, nullptr);
    // The test supplies its own pane, which is active from the start and so counts as open.
    GameObject* pane = GameObject::Create("SettingsPane");
    mediator->SettingsPane = pane;
    Input::InjectBackKey();
    Step(3);
    EXPECT_FALSE(pane->activeSelf());
    EXPECT_FALSE(Saw("scene Landing"));
    // With the pane closed, the same key now leaves the screen.
    Input::InjectBackKey();
    Step(3);
    EXPECT_TRUE(Saw("scene Landing"));
}

} // namespace
