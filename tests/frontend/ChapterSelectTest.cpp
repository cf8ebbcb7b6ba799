/*
 * Drives the chapter carousel with injected drags and taps and checks where it comes to rest,
 * which card can be pressed and which scene follows. SetUp opens the screen, finds the scroller
 * and clears the trail, and the drag tests build on the same fixture. A drag goes through three
 * stages: the finger's frames, the release, then the easing that Settle waits out. Positions and
 * taps are checked after that, as the strip is still moving before it.
 */
#include "frontend/FrontendFixture.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "frontend/screens/ChaptersScroller.h"

namespace {
using namespace frontendtest;
using engine::GameObject;
using engine::input::Input;

class ChapterSelectTest : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        Open("ChapterSelect");
        scroller = GameObject::FindObjectOfType<ChaptersScroller>();
        ASSERT_NE(scroller, nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the tests can index cards
        // 0 to 2 freely.
        ASSERT_EQ(scroller->cards.size(), 3u);
        trail.clear();
    }
    float StripX() const { return scroller->content->localPosition().x; }
    bool Interactable(int card) const {
        return scroller->cards[static_cast<size_t>(card)]->GetComponent<engine::ui::Button>()->interactable();
    }
    // The chapter the carousel rests on once it has eased there.
    void Settle() { Step(180); }

    ChaptersScroller* scroller = nullptr;
};

TEST_F(ChapterSelectTest, OpensOnTheFirstCardAndNamesTheScreen) {
    EXPECT_EQ(scroller->selectedItem, 0);
    EXPECT_FLOAT_EQ(StripX(), scroller->destPosX);
    // A card is centred when its own x plus the strip's x makes half the screen width.
    EXPECT_FLOAT_EQ(scroller->cards[0]->localPosition().x + StripX(), scroller->screenWidth / 2);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Chapter_Select");
    Step(1);
    EXPECT_TRUE(Interactable(0));
    EXPECT_FALSE(Interactable(1));
    EXPECT_FALSE(Interactable(2));
}

struct DragCase {
    const char* name;
    float from, to;  // screen x of a drag across the middle of the screen
    int frames;      // fewer frames: a faster last step, a flick
    int selected;
};
// Lets GoogleTest show the case by its name when it prints the parameter.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ChapterDrag : public ChapterSelectTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ChapterDrag, SnapsToTheNearestCardOrOneFurtherOnAFlick) {
    const DragCase& c = GetParam();
    Input::InjectDrag({c.from, 540}, {c.to, 540}, c.frames);
    // The two extra frames let the release be noticed before dragged is read.
    Step(c.frames + 2);
    EXPECT_FALSE(scroller->dragged);
    Settle();
    EXPECT_EQ(scroller->selectedItem, c.selected);
    EXPECT_FLOAT_EQ(StripX(), scroller->screenWidth / 2 - scroller->cards[static_cast<size_t>(c.selected)]->GetComponent<ChaptersCard>()->position.x);
    for (int card = 0; card < 3; ++card) EXPECT_EQ(Interactable(card), card == c.selected) << "card " << card;
}

// Speed decides between equal distances: 200 pixels over 40 frames is 5 a frame and stays on card
// 0, while 200 over 4 is 50 a frame and moves on to card 1. The first and last cards stop a flick
// from going further.
INSTANTIATE_TEST_SUITE_P(Drags, ChapterDrag,
                         ::testing::Values(DragCase{"slow_one_card_left", 1400, 700, 70, 1},
                                           DragCase{"short_slow_drag_stays", 1100, 900, 40, 0},
                                           DragCase{"short_flick_moves_one_on", 1100, 900, 4, 1},
                                           DragCase{"flick_right_on_the_first_card_stays", 700, 900, 4, 0},
                                           DragCase{"long_flick_stops_at_the_last_card", 1800, 200, 6, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChapterCase {
    const char* handler;
    int chapter;
    const char* label;
};

TEST_F(ChapterSelectTest, ChapterHandlersStoreTheChapterAndOpenTheLevelList) {
    const ChapterCase cases[] = {{"OnClickChapter1", 0, "Standard_Levels_Chapter_Select"},
                                 {"OnClickChapter2", 1, "Super_Levels_Chapter_Select"},
                                 {"OnClickChapter3", 2, "Mystic_Levels_Chapter_Select"},
                                 {"OnClickChapter4", 3, "Moon_Levels_Chapter_Select"}};
    GameObject* screen = GameObject::Find("ScreenChapterSelect");
    ASSERT_NE(screen, nullptr);
    for (const ChapterCase& c : cases) {
        trail.clear();
        // No case expects 7, so a handler that stores nothing fails the next check.
        GameManager::SELECTED_CHAPTER = 7;
        ASSERT_TRUE(screen->SendMessage(c.handler));
        EXPECT_EQ(GameManager::SELECTED_CHAPTER, c.chapter) << c.handler;
        EXPECT_TRUE(Saw(std::string("game button Button=") + c.label)) << c.handler;
    }
    // The handlers above run with no frame between them; the scene change is looked for only after
    // this one.
    Step(1);
    EXPECT_TRUE(Saw("scene LevelSelect"));
}

TEST_F(ChapterSelectTest, ATapOnTheCentreCardOpensItsChapter) {
    // The same drag as "slow_one_card_left", which brings card 1 to the centre.
    Input::InjectDrag({1400, 540}, {700, 540}, 70);
    Step(72);
    Settle();
    ASSERT_EQ(scroller->selectedItem, 1);
    trail.clear();
    // The middle of the screen, where card 1 now rests; its index is also the chapter it stores.
    Input::InjectTap({960, 540});
    Step(3);
    EXPECT_EQ(GameManager::SELECTED_CHAPTER, 1);
    EXPECT_TRUE(Saw("game button Button=Super_Levels_Chapter_Select"));
    EXPECT_TRUE(Saw("scene LevelSelect"));
}

} // namespace
