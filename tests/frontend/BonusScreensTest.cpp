/*
 * Opens the bonus cut scene and the game complete screen, lets a counted number of frames pass,
 * then reads the scene's objects or the fixture's trail. The cut scene picks its content from the
 * hero and chapter held in GameManager, so both are set before Open. Where Saw is used, the trail
 * is cleared first, so it speaks only for what came later. Step counts sit just before and just
 * after an expected moment, so a shift in timing fails a test.
 */
#include "frontend/FrontendFixture.h"

#include "engine/input/Input.h"
#include "gameplay/bonus/BonusUnlockScene.h"
#include "gameplay/bonus/EndGameController.h"

namespace {
using namespace frontendtest;
using engine::GameObject;

class BonusScreensTest : public FrontendTest {};

// The chapter counts from 0 but the animation names count from 1: chapter 1 shows a name ending in
// 2, while chapters 0 and 3 show none.
struct ShownCase {
    GameCharacter hero;
    int chapter;
    const char* shown;  // null: none
};

TEST_F(BonusScreensTest, TheCutSceneShowsOnlyTheHeroAndChapterAnimation) {
    const ShownCase cases[] = {{GameCharacter::SKYWYN, 1, "UnlockSkywyn2"},
                               {GameCharacter::GRAPPO, 2, "UnlockGrapplo3"},
                               {GameCharacter::SWIFTAIL, 1, "UnlockSwiftail2"},
                               {GameCharacter::SWIFTAIL, 0, nullptr},
                               {GameCharacter::GRAPPO, 3, nullptr}};
    const char* all[] = {"UnlockGrapplo2", "UnlockSwiftail2", "UnlockSkywyn2", "UnlockGrapplo3", "UnlockSwiftail3", "UnlockSkywyn3"};
    for (const ShownCase& c : cases) {
        GameManager::userSelectedCharacter = c.hero;
        GameManager::SELECTED_CHAPTER = c.chapter;
        Open("BonusUnlock");
        for (const char* name : all) {
            // Walks the children of Heroes because the inactive animations have to be found as
            // well; at most one of the six is active.
            GameObject* go = nullptr;
            for (auto* t : GameObject::Find("Heroes")->transform().children())
                if (t->gameObject().name() == name) go = &t->gameObject();
            ASSERT_NE(go, nullptr) << name;
            // The null check has to come first, as a std::string can't be built from a null
            // pointer.
            EXPECT_EQ(go->activeSelf(), c.shown && std::string(c.shown) == name) << name << " chapter " << c.chapter;
        }
    }
}

TEST_F(BonusScreensTest, TheCutSceneReportsItselfAndReturnsTwoSecondsAfterItsEvent) {
    GameManager::userSelectedCharacter = GameCharacter::GRAPPO;
    GameManager::SELECTED_CHAPTER = 1;
    Open("BonusUnlock");
    trail.clear();
    // The animation's event comes 1 s in; the way back 2 s of game time after it.
    Step(58);
    EXPECT_FALSE(Saw("game app_screen Screen=Bonus_Unlock_Grapplo"));
    // Reaches frame 62, just past 1 s at 60 frames a second.
    Step(4);
    EXPECT_TRUE(Saw("game app_screen Screen=Bonus_Unlock_Grapplo"));
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Bonus_Unlock_Grapplo");
    // Reaches frame 176, still short of the 180 frames that make 3 s; the next step goes to 186.
    Step(114);
    EXPECT_FALSE(Saw("scene LevelSelect"));
    Step(10);
    EXPECT_TRUE(Saw("scene LevelSelect"));
}

TEST_F(BonusScreensTest, TheGameCompleteScreenLeavesOnTheBackKeyAtAnyMoment) {
    // Frame 1 falls while the figures are still coming in, frame 120 after they have arrived.
    for (int frames : {1, 120}) {
        Open("GameComplete");
        EXPECT_EQ(GameManager::CurrentActiveScreen, "Game_Complete_IAP_Swiftail");
        Step(frames);
        trail.clear();
        engine::input::Input::InjectBackKey();
        Step(2);
        EXPECT_TRUE(Saw("scene LevelSelect")) << "after " << frames << " frames";
    }
}

TEST_F(BonusScreensTest, TheGameCompleteFiguresArriveAndStartTheirAnimations) {
    Open("GameComplete");
    GameObject* characters = GameObject::Find("Characters");
    ASSERT_NE(characters, nullptr);
    Step(45);
    EXPECT_LT(characters->transform().position().y, 0) << "still on its way in";
    auto* screen = GameObject::FindObjectOfType<Assets::scripts::ui::EndGameController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->swiftailSplashAnimation.get(), nullptr);
    EXPECT_FLOAT_EQ(screen->swiftailSplashAnimation->GetFloat("anim_speed"), 0);
    Step(25);
    EXPECT_FLOAT_EQ(characters->transform().position().y, 0);
    // The figures hold still until they have arrived, then bounce.
    std::vector<std::pair<engine::anim::Animator*, engine::Vector3>> figures;
    for (auto* figure : {screen->grappoSplashAnimation.get(), screen->skywynSplashAnimation.get(), screen->swiftailSplashAnimation.get()}) {
        ASSERT_NE(figure, nullptr);
        EXPECT_FLOAT_EQ(figure->GetFloat("anim_speed"), 1);
        // Keeps a copy of the scale at arrival, so the bounce can be measured as a difference six
        // frames later.
        figures.emplace_back(figure, figure->transform().localScale());
    }
    Step(6);
    for (auto& [figure, was] : figures)
        EXPECT_GT((figure->transform().localScale() - was).magnitude(), 0.01f) << figure->gameObject().name();
}

} // namespace
