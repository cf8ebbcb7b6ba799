/*
 * Opens the row of level covers and checks which are unlocked, how the row moves and what a press
 * does. Saved records are written before OpenFlow, because the scene works out locks and starting
 * position from them as it opens. The row's place is currentX, with covers 6 units apart, and the
 * active cover follows from it. Some tests inject fingers and keys, others set currentX or call a
 * cover's method directly to reach one state. The list of open overlays is static and outlives a
 * scene, so the fixture empties it around each test.
 */
#include "frontend/FrontendFixture.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "frontend/levelselect/CoverBonus.h"
#include "frontend/levelselect/CoverFlow.h"
#include "frontend/widgets/OverlayManager.h"

namespace {
using namespace frontendtest;
using engine::GameObject;
using engine::input::Input;

// The active cover's start button, seen through the camera (100 pixels a unit, centre 960, 540).
constexpr engine::Vector2 START_BUTTON_AT{1104, 480};

class CoverFlowTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        GameManager::SELECTED_CHAPTER = 1;
        OverlayManager::OverlaysOpen.clear();
    }
    void TearDown() override {
        OverlayManager::OverlaysOpen.clear();
        FrontendTest::TearDown();
    }
    // With unlockAll the flag is written into the scene file before the scene is opened. Nothing
    // here sets it back, so a later call without it would still load the changed file.
    void OpenFlow(bool unlockAll = false) {
        if (unlockAll) {
            std::ifstream in(dir / "assets/scenes/LevelCoverFlow.json");
            auto scene = nlohmann::json::parse(in);
            for (auto& o : scene["objects"])
                for (auto& c : o["components"])
                    if (c["type"] == "CoverFlow") c["UnlockAllLevels"] = true;
            WriteScene("LevelCoverFlow", scene);
        }
        Open("LevelCoverFlow");
        flow = GameObject::FindObjectOfType<CoverFlow>();
        ASSERT_NE(flow, nullptr);
        Step(20);  // the active cover's start button grows
        trail.clear();
    }
    // Counts from the front and stops at the first locked cover; the size check ends the loop if
    // none is locked. UnlockedCount looks at the whole row, so equal results mean that no cover is
    // unlocked beyond the run.
    int UnlockedRun() const {
        int n = 0;
        while (n < static_cast<int>(flow->levelCovers.size()) && !flow->levelCovers[static_cast<size_t>(n)]->locked) ++n;
        return n;
    }
    int UnlockedCount() const {
        int n = 0;
        for (auto& c : flow->levelCovers) n += c->locked ? 0 : 1;
        return n;
    }
    // A cover's start button can be pressed only while its collider is enabled.
    bool StartSelectable(size_t i) const {
        return flow->levelCovers[i]->startButton->GetComponent<engine::physics::BoxCollider2D>()->enabled();
    }

    CoverFlow* flow = nullptr;
};

TEST_F(CoverFlowTest, CoversUnlockInAChainFromTheSavedRecords) {
    // One more cover is unlocked than there are finished levels: 5 records open covers 0 to 5 and
    // start the row at cover 5, x 5 * 6 = 30. The unlockAll case stands last because its change to
    // the scene file remains.
    const struct {
        int finished;  // levels 0 .. finished-1 have records
        bool unlockAll;
        int unlocked;
        float startX;  // the first cover without a record
    } cases[] = {{0, false, 1, 0}, {1, false, 2, 6}, {5, false, 6, 30}, {0, true, 37, 0}};
    for (const auto& c : cases) {
        // Records last from one round to the next, so each round starts from none.
        DataManager::resetSavedData();
        for (int i = 0; i < c.finished; ++i) Record(Level(GameCharacter::SWIFTAIL, static_cast<size_t>(i)));
        OpenFlow(c.unlockAll);
        ASSERT_EQ(flow->levelCovers.size(), 38u) << "37 regular covers and the bonus cover";
        EXPECT_NE(dynamic_cast<CoverBonus*>(flow->levelCovers.back().get()), nullptr);
        EXPECT_EQ(UnlockedRun(), c.unlocked) << c.finished << " finished";
        EXPECT_EQ(UnlockedCount(), c.unlocked) << "the bonus cover stays locked";
        EXPECT_FLOAT_EQ(flow->currentX, c.startX) << c.finished << " finished";
        // The bonus cover has index 37, so the row ends at 6 * 37 = 222.
        EXPECT_FLOAT_EQ(flow->maxLength, 6 * 37.f);
        // With 37 unlocked the next index is the bonus cover, which this check leaves out.
        if (c.unlocked < 37) {
            EXPECT_FALSE(flow->levelCovers[static_cast<size_t>(c.unlocked)]->startButton->activeSelf())
                << "a locked cover has no start button";
        }
    }
}

TEST_F(CoverFlowTest, ASlowDragMovesTheRowAndAFlickGlidesOn) {
    for (int i = 0; i < 5; ++i) Record(Level(GameCharacter::SWIFTAIL, static_cast<size_t>(i)));
    OpenFlow();
    // Five records open the row at x 30, well away from both ends, so clamping can't affect the
    // drag.
    const float start = flow->currentX;
    // 400 pixels to the left in 10-pixel steps: 0.005 units a pixel.
    Input::InjectDrag({1200, 540}, {800, 540}, 40);
    Step(41);
    EXPECT_NEAR(flow->currentX - start, 2.0f, 1e-3f);
    EXPECT_TRUE(flow->selectDisabled) << "more than 48 pixels: covers ignore taps";
    EXPECT_FALSE(StartSelectable(static_cast<size_t>(flow->activeCover)));
    // The release is taken in on this frame; the speed read after it is the base for the slowdown.
    Step(1);
    const float speed = flow->directionSpeed;
    Step(1);
    EXPECT_NEAR(flow->directionSpeed, speed * 0.92f, 1e-4f) << "slows by 8 % a frame";
    EXPECT_FALSE(flow->selectDisabled) << "every finger lifted";
    EXPECT_TRUE(StartSelectable(static_cast<size_t>(flow->activeCover)));
    const float released = flow->currentX;
    Step(60);
    EXPECT_GT(flow->currentX, released) << "glides on after the release";
    // 0.92 to the power of 60 is about 0.007, so hardly any speed is left by now.
    EXPECT_LT(std::fabs(flow->directionSpeed), 0.01f);
}

TEST_F(CoverFlowTest, TheActiveCoverIsTheNearestRoundedHalfToEven) {
    DataManager::resetSavedData();
    OpenFlow(true);
    // The cover is x / 6, rounded: 9 gives 1.5 and goes to 2, 3 gives 0.5 and goes to 0, and 15
    // gives 2.5 and goes to 2. Values outside the row are clamped first, so -5 gives 0 and 1000
    // gives 37.
    const struct {
        float x;
        int active;
    } cases[] = {{9, 2}, {3, 0}, {15, 2}, {14.9f, 2}, {-5, 0}, {1000, 37}};
    for (const auto& c : cases) {
        flow->currentX = c.x;
        // Called directly, with no frame in between, so no glide can change the x just set.
        flow->UpdatelevelCoverstate();
        EXPECT_EQ(flow->activeCover, c.active) << "x " << c.x;
    }
    // Relies on x 1000 being the last case, as its clamped value is still in place.
    EXPECT_FLOAT_EQ(flow->currentX, flow->maxLength) << "clamped to the row";
    flow->currentX = 0;
    flow->UpdatelevelCoverstate();
    const Cover& centre = *flow->levelCovers[0];
    EXPECT_FLOAT_EQ(centre.transform().position().z, -1);
    EXPECT_FLOAT_EQ(centre.transform().localScale().x, 1.2f);
    EXPECT_NEAR(flow->levelCovers[1]->transform().localScale().x, 0.847f, 1e-3f);
}

TEST_F(CoverFlowTest, TappingALockedCoverGlidesBackToTheLastUnlockedOne) {
    for (int i = 0; i < 3; ++i) Record(Level(GameCharacter::SWIFTAIL, static_cast<size_t>(i)));
    OpenFlow();
    // Three records unlock covers 0 to 3, so the row opens at 3 * 6 = 18.
    ASSERT_FLOAT_EQ(flow->currentX, 18);
    flow->currentX = 42;  // cover 7, locked
    Step(1);
    flow->levelCovers[7]->CoverHandleSelectLockedLevel();
    // Part of the way only: a position strictly between 18 and 42 shows a glide and not a jump.
    Step(15);
    EXPECT_GT(flow->currentX, 18);
    EXPECT_LT(flow->currentX, 42);
    Step(20);
    EXPECT_FLOAT_EQ(flow->currentX, 18) << "cover 3 ends the unlocked run";
}

TEST_F(CoverFlowTest, APressIsIgnoredWhileAnOverlayIsOpen) {
    OpenFlow();
    GameObject* overlay = GameObject::Create("Overlay");
    OverlayManager::AddOpenOverlay(overlay);
    Input::InjectTap(START_BUTTON_AT);
    Step(5);
    EXPECT_EQ(Count("trigger LevelStart"), 0);
    OverlayManager::RemoveOpenOverlay(overlay);
    Input::InjectTap(START_BUTTON_AT);
    Step(5);
    // Exactly one start also shows that the tap made under the overlay was dropped and not kept
    // for later.
    EXPECT_EQ(Count("trigger LevelStart " + Level(GameCharacter::SWIFTAIL, 0).SubTrigger()), 1);
    EXPECT_TRUE(Saw("game button Button=Level_Swiftail_01"));
}

TEST_F(CoverFlowTest, TheBonusCoverShowsAmuletProgressAndItsInfoPanel) {
    const auto levels = GameManager::GetCharacterLevels(GameCharacter::SKYWYN);
    for (size_t i = 0; i < 10; ++i) Record(levels[i], 1, true);
    // Set before the scene opens, since the bonus cover takes its level and icon from the selected
    // hero.
    GameManager::userSelectedCharacter = GameCharacter::SKYWYN;
    OpenFlow();
    auto* bonus = dynamic_cast<CoverBonus*>(flow->levelCovers.back().get());
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->gameLevel->ID, GameManager::GetCharacterBonusLevel(GameCharacter::SKYWYN)->ID);
    EXPECT_TRUE(bonus->panelLocked->activeSelf());
    // The bar starts at -660 and moves 550 over 37 levels: ten of them give about 148.65 - 660 =
    // -511.35.
    EXPECT_NEAR(bonus->progressBar->localPosition().x, 10.f / 37 * 550 - 660, 1e-3f);
    EXPECT_EQ(bonus->AmuletIconContainer->sprite, bonus->AmuletIconSkywyn);
    // The bonus is still locked, so this opens the info panel and sends no start trigger.
    bonus->CoverLoadLevel();
    EXPECT_TRUE(flow->bonusInfoPanel->activeSelf()) << "the locked bonus explains itself";
    EXPECT_EQ(Count("trigger LevelStart"), 0);
}

TEST_F(CoverFlowTest, TheBonusUnlockShowsTheUnlockedPanelOnceItsAnimationEnds) {
    GameManager::userSelectedCharacter = GameCharacter::GRAPPO;
    OpenFlow();
    auto* bonus = dynamic_cast<CoverBonus*>(flow->levelCovers.back().get());
    ASSERT_NE(bonus, nullptr);
    bonus->PlayBonusUnlock();
    auto* anim = bonus->GetComponentInChildren<CoverBonusUnlockAnimation>();
    ASSERT_NE(anim, nullptr);
    // The animation's object is destroyed when it ends, which would leave anim dangling; the Ref
    // turns false instead and can still be tested.
    engine::Ref<GameObject> made(&anim->gameObject());
    EXPECT_FALSE(bonus->panelLocked->activeSelf());
    EXPECT_FALSE(bonus->panelUnlocked->activeSelf()) << "shown once the animation ends";
    ASSERT_NE(anim->CoverDisplay->sprite, nullptr);
    EXPECT_EQ(engine::assets::Resources::PathOf(anim->CoverDisplay->sprite.get()), "level_select/levelselect_bonus_grappo");
    EXPECT_NE(anim->UnlockCanvas.get(), nullptr);
    // Long enough for the animation to finish, show the unlocked panel and remove its object.
    Step(80);
    EXPECT_TRUE(bonus->panelUnlocked->activeSelf());
    EXPECT_FALSE(made) << "the animation's object is gone";
}

TEST_F(CoverFlowTest, TheBackKeyGoesBackToTheHeroSelect) {
    OpenFlow();
    Input::InjectBackKey();
    // Gives the key time to be read and the scene change to reach the trail.
    Step(3);
    EXPECT_TRUE(Saw("scene CharacterSelect"));
}

} // namespace
