/*
 * Checks the level select screen with its grid of cards: layout, card states, bonus unlock, hint
 * panel, paging and starting a level. A test records progress, then OpenGrid sets hero and
 * chapter, loads the screen and fetches the holder, which owns the cards, and the controller,
 * which owns title, background, hint and paging. Screen names, triggers and analytics are read
 * from the trail, and saved flags from DataManager. Opening the screen can itself change progress,
 * as it records a bonus unlock or that the hint was shown. After a reload, cards must be fetched
 * again.
 */
#include "frontend/FrontendFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/levelselect/CardBonus.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/LevelItemHolder.h"
#include "frontend/levelselect/LevelSelectController.h"
#include "localisation/CMS.h"
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "framework/Services.h"

namespace {
using namespace frontendtest;
using engine::GameObject;

class LevelSelectGridTest : public FrontendTest {
protected:
    void OpenGrid(GameCharacter hero, int chapter) {
        // Both statics are set before the scene loads, because the screen takes its hero and
        // chapter from them as it starts.
        GameManager::userSelectedCharacter = hero;
        GameManager::SELECTED_CHAPTER = chapter;
        Open("LevelSelect");
        Step(30);  // the first grid slides in
        // The objects belong to the scene just loaded, so each call replaces the pointers of the
        // one before.
        holder = GameObject::FindObjectOfType<LevelItemHolder>();
        controller = GameObject::FindObjectOfType<LevelSelectController>();
        ASSERT_NE(holder, nullptr);
        ASSERT_NE(controller, nullptr);
    }
    // Keeps the order of the grid and leaves the bonus card out. In chapter 0 the tutorial has no
    // card, so card k shows the level with index k + 1.
    std::vector<CardNormal*> Regular() const {
        std::vector<CardNormal*> out;
        for (auto& t : holder->cards)
            if (auto* c = t->GetComponent<CardNormal>()) out.push_back(c);
        return out;
    }
    // Null in a chapter without a bonus level.
    CardBonus* Bonus() const {
        for (auto& t : holder->cards)
            if (auto* c = t->GetComponent<CardBonus>()) return c;
        return nullptr;
    }
    // Every regular level of the chapter finished, with or without the hero's amulet.
    void FinishChapter(GameCharacter hero, int chapter, bool amulets) {
        for (const GameLevel& level : GameManager::GetCharacterLevelsByChapterNr(hero, chapter)) Record(level, 3, amulets);
    }
    GameObject* Panel() const { return controller->bonusInfoPanel.get(); }

    LevelItemHolder* holder = nullptr;
    LevelSelectController* controller = nullptr;
};

struct LayoutCase {
    int chapter;
    size_t regular;
    std::vector<float> xs;  // the first row's x, left to right
    bool bonus;
};

TEST_F(LevelSelectGridTest, TwoRowsOfRegularCardsAndABonusCardInTheMiddleChapters) {
    const LayoutCase cases[] = {{0, 6, {-250, 0, 250}, false},
                                {1, 10, {-500, -250, 0, 250, 500}, true},
                                {2, 10, {-500, -250, 0, 250, 500}, true},
                                {3, 10, {-500, -250, 0, 250, 500}, false}};
    for (const LayoutCase& c : cases) {
        OpenGrid(GameCharacter::SKYWYN, c.chapter);
        auto cards = Regular();
        ASSERT_EQ(cards.size(), c.regular) << "chapter " << c.chapter;
        // The cards fill the upper row first. Of 10 cards, card 7 is in the lower row at place 7 %
        // 5 = 2, so its x is 0 and its y is -175.
        const size_t half = c.regular / 2;
        for (size_t j = 0; j < cards.size(); ++j) {
            const engine::Vector3 p = cards[j]->transform().localPosition();
            EXPECT_FLOAT_EQ(p.x, c.xs[j % half]) << "chapter " << c.chapter << " card " << j;
            EXPECT_FLOAT_EQ(p.y, j < half ? 175.f : -175.f) << "chapter " << c.chapter << " card " << j;
        }
        const auto expected = GameManager::GetCharacterLevelsByChapterNr(GameCharacter::SKYWYN, c.chapter);
        // In chapter 0 the first card belongs to the second level of the list; in the others it
        // belongs to the first.
        EXPECT_EQ(cards.front()->gameLevel->ID, expected[c.chapter == 0 ? 1 : 0].ID) << "the tutorial has no card";
        ASSERT_EQ(Bonus() != nullptr, c.bonus) << "chapter " << c.chapter;
        if (c.bonus) {
            EXPECT_FLOAT_EQ(Bonus()->transform().localPosition().y, -420);
            EXPECT_EQ(Bonus()->gameLevel->chapterid, LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(c.chapter)]);
        }
    }
}

struct CardCase {
    const char* name;
    GameCharacter hero;
    int stars;          // -1: no saved record
    bool amulet;
    int heroImage;      // the one amulet image shown
};
// GoogleTest finds this by its name and parameter type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class CardStates : public LevelSelectGridTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardStates, StarsAmuletAndScoreFollowTheSavedRecord) {
    const CardCase& c = GetParam();
    const GameLevel& level = Level(c.hero, 2);
    // With -1 no record is made at all, which differs from a record with 0 stars: the score then
    // reads "0" instead of "1234".
    if (c.stars >= 0) Record(level, c.stars, c.amulet, 1234);
    OpenGrid(c.hero, 0);
    // Card 1 of chapter 0 is the level with index 2, as the check of the ids confirms.
    CardNormal* card = Regular()[1];
    ASSERT_EQ(card->gameLevel->ID, level.ID);
    EXPECT_FALSE(card->locked) << "the grid never locks a regular card";
    EXPECT_TRUE(card->playButton->gameObject().activeSelf());
    // With two stars k = 0 and 1 are lit and k = 2 is not; with -1 none are.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(card->stars[static_cast<size_t>(k)]->activeSelf(), k < c.stars) << "star " << k;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(card->amulets[static_cast<size_t>(i)]->gameObject().activeSelf(), i == c.heroImage) << "amulet " << i;
    // The hero's amulet image is shown in either case; a missing amulet is half transparent
    // instead of hidden.
    EXPECT_FLOAT_EQ(card->amulets[static_cast<size_t>(c.heroImage)]->color.a, c.amulet ? 1.f : 0.5f);
    EXPECT_EQ(card->score->text, c.stars >= 0 ? "1234" : "0");
    EXPECT_EQ(card->image->sprite != nullptr, true) << "level_select/" << level.cover;
}

// The image index depends on the hero: 0 for SWIFTAIL, 1 for GRAPPO and 2 for SKYWYN.
INSTANTIATE_TEST_SUITE_P(Cards, CardStates,
                         ::testing::Values(CardCase{"never_finished", GameCharacter::SWIFTAIL, -1, false, 0},
                                           CardCase{"no_stars", GameCharacter::SWIFTAIL, 0, false, 0},
                                           CardCase{"two_stars_amulet", GameCharacter::SWIFTAIL, 2, true, 0},
                                           CardCase{"grappo_amulet", GameCharacter::GRAPPO, 3, true, 1},
                                           CardCase{"skywyn_no_amulet", GameCharacter::SKYWYN, 1, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectGridTest, BonusCardShowsTheChapterAmuletProgressWhileLocked) {
    const auto levels = GameManager::GetCharacterLevelsByChapterNr(GameCharacter::GRAPPO, 1);
    // All levels are finished but just those at even indices get the amulet, so half of them are
    // collected and the progress is 0.5.
    for (size_t i = 0; i < levels.size(); ++i) Record(levels[i], 1, i % 2 == 0);
    OpenGrid(GameCharacter::GRAPPO, 1);
    CardBonus* bonus = Bonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bonus->locked);
    EXPECT_TRUE(bonus->contentLocked->activeSelf());
    EXPECT_FALSE(bonus->contentUnlocked->activeSelf());
    EXPECT_FLOAT_EQ(bonus->progress, 0.5f);
    EXPECT_FLOAT_EQ(bonus->progressBar->anchoredPosition().x, -385);
    EXPECT_EQ(bonus->amulet->sprite, bonus->amulets[1]) << "the wall-climbing hero's amulet";
    EXPECT_TRUE(Panel()->activeSelf()) << "all levels finished: the hint shows once";
}

TEST_F(LevelSelectGridTest, CollectedAmuletsRecordTheUnlockAndPlayItOnce) {
    FinishChapter(GameCharacter::SWIFTAIL, 2, true);
    // Finished levels with all amulets do not count as an unlock by themselves; it is recorded
    // when the grid opens.
    ASSERT_FALSE(DataManager::hasUnlockedChapterBonus(GameCharacter::SWIFTAIL, 2));
    OpenGrid(GameCharacter::SWIFTAIL, 2);
    CardBonus* bonus = Bonus();
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(DataManager::hasUnlockedChapterBonus(GameCharacter::SWIFTAIL, 2));
    // ProgressFile also flushes, so the unlock is on disk before the reset below empties the
    // cache.
    EXPECT_NE(ProgressFile().find("SWIFTAIL"), std::string::npos);
    DataManager::ResetForTests();  // the file, not the cache, says so
    EXPECT_TRUE(DataManager::hasUnlockedChapterBonus(GameCharacter::SWIFTAIL, 2));
    EXPECT_FALSE(bonus->locked);
    EXPECT_TRUE(bonus->contentUnlocked->activeSelf());
    EXPECT_TRUE(bonus->contentUnlockAnim->activeSelf()) << "the unlock animation plays";
    // Long enough for the animation to reach its end event, which is what hides the object.
    Step(90);
    EXPECT_FALSE(bonus->contentUnlockAnim->activeSelf()) << "its end event hides it again";

    // The reload replaces the cards, so the old bonus pointer is not used from here on.
    OpenGrid(GameCharacter::SWIFTAIL, 2);
    ASSERT_NE(Bonus(), nullptr);
    EXPECT_FALSE(Bonus()->locked);
    EXPECT_FALSE(Bonus()->contentUnlockAnim->activeSelf()) << "no second unlock";
}

TEST_F(LevelSelectGridTest, FinishedLevelsWithoutAllAmuletsShowTheHintOncePerHero) {
    FinishChapter(GameCharacter::SKYWYN, 1, false);
    // Chapter 2 meets the same condition as chapter 1, so the missing hint there can only come
    // from the flag stored for the hero.
    FinishChapter(GameCharacter::SKYWYN, 2, false);
    OpenGrid(GameCharacter::SKYWYN, 1);
    ASSERT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Bonus_How_To");
    EXPECT_TRUE(Saw("game app_screen Screen=Bonus_How_To"));
    EXPECT_TRUE(DataManager::LDC().hasAdvertisedBonusLevel(GameCharacter::SKYWYN));
    // The key speaks of chapter two, yet its entry per hero covers both chapters with a bonus.
    EXPECT_NE(ProgressFile().find("\"ChapterTwoBonusAdvertised\":{\"SKYWYN\":true}"), std::string::npos);
    // Closing the hint must put back the screen name of the grid, which the hint had replaced.
    controller->CloseBonusInfo();
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Super_Level_Select_" + GameManager::GetActiveCharacterString());

    OpenGrid(GameCharacter::SKYWYN, 2);
    EXPECT_FALSE(Panel()->activeSelf()) << "not again for that hero, in either chapter";
}

TEST_F(LevelSelectGridTest, ALockedBonusTapShowsTheHint) {
    OpenGrid(GameCharacter::SWIFTAIL, 1);
    // Nothing is finished, so the hint does not come up by itself. The tap brings it up and also
    // marks it as shown for the hero.
    ASSERT_FALSE(Panel()->activeSelf());
    Bonus()->OnClickLocked();
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_TRUE(DataManager::LDC().hasAdvertisedBonusLevel(GameCharacter::SWIFTAIL));
    controller->CloseBonusInfo();
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Super_Level_Select_Swiftail");
}

TEST_F(LevelSelectGridTest, ScreenNameTitleAndBackgroundFollowTheChapter) {
    OpenGrid(GameCharacter::SWIFTAIL, 0);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Standard_Level_Select_Swiftail");
    EXPECT_TRUE(Saw("game app_screen Screen=Standard_Level_Select_Swiftail"));
    auto* cms = Brackenfold::Services::CMS();
    ASSERT_NE(cms, nullptr);
    EXPECT_EQ(controller->chapterText->text, cms->GetText("STANDARD_LEVELS"));
    // Chapter 0 takes its picture from backgroundsChapter2. The index is the hero's: 0 for
    // SWIFTAIL here and 1 for GRAPPO below.
    EXPECT_EQ(controller->background->sprite, controller->backgroundsChapter2[0]);

    // Must follow the opening above: chapter 3 sets no screen name, so the name still says
    // Swiftail although GRAPPO is selected.
    OpenGrid(GameCharacter::GRAPPO, 3);
    EXPECT_EQ(GameManager::CurrentActiveScreen, "Standard_Level_Select_Swiftail") << "chapter 3 keeps the earlier name";
    EXPECT_EQ(controller->chapterText->text, cms->GetText("MOON_PACK"));
    EXPECT_EQ(controller->background->sprite, controller->backgroundsChapter4[1]);
}

TEST_F(LevelSelectGridTest, TheMoreAppsPageBlocksTheScreenWhileOpenAndTheTitleFollowsTheLanguage) {
    OpenGrid(GameCharacter::SWIFTAIL, 1);
    auto* tool = Orvex::CrossPromotion::CrossPromotionalToolManager::Instance();
    ASSERT_NE(tool, nullptr);
    // Raised directly, as no page is really opened; the controller listens to both events and
    // shows its blockade between them.
    tool->PromoToolOpened.Raise();
    EXPECT_TRUE(controller->blockade->activeSelf());
    tool->PromoToolClosed.Raise();
    EXPECT_FALSE(controller->blockade->activeSelf());

    auto* cms = Brackenfold::Services::CMS();
    // A copy, because the text changes in place when the language does.
    const std::string english = controller->chapterText->text;
    ASSERT_EQ(english, cms->GetText("SUPER_LEVELS"));
    cms->ChangeLanguage("FRENCH");
    EXPECT_EQ(controller->chapterText->text, cms->GetText("SUPER_LEVELS"));
    EXPECT_NE(controller->chapterText->text, english);

    // The controller goes with its scene. A handler left behind would now run on a destroyed
    // object, so both the event and the language change are tried again; the latter also restores
    // English.
    Open("ChapterSelect");
    tool->PromoToolOpened.Raise();  // the closed screen's handlers are gone
    cms->ChangeLanguage("ENGLISH");
}

TEST_F(LevelSelectGridTest, PagingWrapsAroundAndIgnoresTapsDuringASlide) {
    OpenGrid(GameCharacter::SWIFTAIL, 3);
    // Chapters run from 0 to 3, so one step forward from 3 gives 0, and one step back from 0 gives
    // 3.
    controller->ChangeChapter(1);
    EXPECT_EQ(GameManager::SELECTED_CHAPTER, 0);
    // No Step lies between the two calls, so the slide of the first is still under way. Without
    // the refusal the chapter would be 1.
    controller->ChangeChapter(1);
    EXPECT_EQ(GameManager::SELECTED_CHAPTER, 0) << "refused while the grid slides";
    // Gives the slide time to finish; until then switchingChapters blocks further paging.
    Step(40);
    EXPECT_EQ(Regular().size(), 6u);
    EXPECT_FALSE(holder->switchingChapters);
    controller->ChangeChapter(-1);
    Step(40);
    EXPECT_EQ(GameManager::SELECTED_CHAPTER, 3);
    EXPECT_EQ(controller->chapter, 3);
    EXPECT_EQ(Regular().size(), 10u);
    EXPECT_EQ(Bonus(), nullptr);
}

TEST_F(LevelSelectGridTest, ADoubleTapOnAPlayButtonAsksForOneLevel) {
    Record(Level(GameCharacter::SWIFTAIL, 1));
    OpenGrid(GameCharacter::SWIFTAIL, 0);
    CardNormal* card = Regular()[1];
    // Keeps the start request unanswered, so the screen stays open and the next taps meet a
    // pending start.
    triggers->hold = true;
    trail.clear();
    auto* play = card->playButton->GetComponent<engine::ui::Button>();
    ASSERT_NE(play, nullptr);
    play->onClick.Invoke();
    play->onClick.Invoke();
    // A tap on a different card must be refused as well, not just a repeat on the same one.
    Regular()[2]->OnClickMe();
    EXPECT_EQ(Count("trigger LevelStart"), 1);
    EXPECT_TRUE(Saw("trigger LevelStart " + card->gameLevel->SubTrigger()));
    // Card 1 is the level with index 2, whose name counts from 1 and so ends in 03.
    EXPECT_EQ(Count("game button Button=Level_Swiftail_03"), 1);
    EXPECT_EQ(Count("game select Level_Select=Swiftail_03"), 1);
    ASSERT_EQ(triggers->held.size(), 1u);
    // Just now does the game hear that the trigger succeeded, and the scene change follows from
    // this one answer.
    triggers->held.front()(true);
    Step(2);
    EXPECT_TRUE(Saw("scene Transition"));
}

TEST_F(LevelSelectGridTest, PulsesTheFirstCardWithoutARecord) {
    // Level indices 1 and 2 are cards 0 and 1, so card 2 is the first one without a record.
    Record(Level(GameCharacter::SWIFTAIL, 1));
    Record(Level(GameCharacter::SWIFTAIL, 2));
    OpenGrid(GameCharacter::SWIFTAIL, 0);
    Step(30);
    auto cards = Regular();
    EXPECT_FLOAT_EQ(cards[0]->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(cards[1]->transform().localScale().x, 1);
    // The scale swings over time, so the test asks only that it differs from 1 at this moment,
    // while the cards beside it stand at exactly 1.
    EXPECT_NE(cards[2]->transform().localScale().x, 1) << "the next level to play pulses";
    EXPECT_FLOAT_EQ(cards[3]->transform().localScale().x, 1);
}

} // namespace
