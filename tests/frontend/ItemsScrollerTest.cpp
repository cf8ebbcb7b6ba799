/*
 * Checks the horizontal list of level cards: how many cards a chapter gets, where they stand and
 * which one is brought to the centre. A test first records progress, then makes the list from its
 * template under a canvas and calls Init, which builds the cards and picks the selected one from
 * that progress. Positions are compared with Slot, the centre of a card on the strip. Centring
 * card i means moving the strip to 960 - Slot(i), half of the 1920 wide screen less the card's
 * place.
 */
#include "FrontendFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "frontend/levelselect/CardBonus.h"
#include "frontend/levelselect/CardChapter.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/ItemsScroller.h"

namespace frontendtest {
namespace {

// The space that centres a 750 wide card on a 1920 wide screen: (1920 - 750) / 2 = 585.
constexpr float kMargin = (1920.f - 750.f) / 2;
// The centre of card i: margin, half a card, then 800 for each card before it, which is 750 of
// card and 50 of gap. Card 0 is at 585 + 375 = 960 and card 1 at 1760.
float Slot(int i) { return kMargin + 375 + 800.f * float(i); }

class ItemsScrollerTest : public FrontendTest {
protected:
    ItemsScroller& Make() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        // The template is laid out under a canvas, so one must exist before the list is
        // instantiated.
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = engine::scene::Instantiate("LevelSelect/ItemsScroller", &canvas->transform());
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<ItemsScroller>();
    }
    void Init(ItemsScroller& list, int chapter) {
        // Reads the selected hero and the saved progress at the time of the call, so records must
        // be made before it. A test may call it again on the same list to apply changed progress.
        list.Init(chapter, GameManager::GetCharacterLevels(GameManager::userSelectedCharacter), DataManager::LDC());
    }
    float StripX(const ItemsScroller& list) const { return list.content->localPosition().x; }
    Card* CardAt(const ItemsScroller& list, size_t i) const { return list.cards[i]->GetComponent<Card>(); }
};

struct RowCase {
    const char* name;
    int chapter;
    size_t cards;
    bool chapterCard, bonusCard;
};

class Rows : public ItemsScrollerTest, public ::testing::WithParamInterface<RowCase> {};

// One row: a chapter card first and the bonus card last in the chapters with a bonus level.
TEST_P(Rows, OneRowOfCardsInSlotsOf800) {
    const RowCase& c = GetParam();
    ItemsScroller& list = Make();
    Init(list, c.chapter);
    ASSERT_EQ(list.cards.size(), c.cards);
    for (size_t i = 0; i < c.cards; ++i) {
        Card* card = CardAt(list, i);
        ASSERT_NE(card, nullptr);
        // The place is held in the card's own position field; the transform stays at 0, as checked
        // below.
        EXPECT_FLOAT_EQ(card->position.x, Slot(int(i)));
        EXPECT_FLOAT_EQ(card->position.y, -540.f);
        EXPECT_FLOAT_EQ(list.cards[i]->localPosition().x, 0.f) << "the cards themselves stand at the origin";
    }
    // An empty chapter has no first or last card, and c.cards - 1 would wrap around to a huge
    // index.
    if (c.cards == 0) return;
    EXPECT_EQ(dynamic_cast<CardChapter*>(CardAt(list, 0)) != nullptr, c.chapterCard);
    EXPECT_EQ(dynamic_cast<CardBonus*>(CardAt(list, c.cards - 1)) != nullptr, c.bonusCard);
    // For 7 cards the strip is 1170 + 5250 + 300 = 6720 wide: two margins, seven cards and six
    // gaps.
    const float n = float(c.cards);
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(list.content->gameObject()).rect().width,
                    2 * kMargin + n * 750 + (n - 1) * 50);
    // Nothing played yet: the first level's card is centred.
    const int first = c.chapterCard ? 1 : 0;
    EXPECT_EQ(list.selectedItem, first);
    // With a chapter card in front, the first level is card 1 and the strip stands at 960 - 1760 =
    // -800; without one it stands at 0.
    EXPECT_FLOAT_EQ(StripX(list), 960.f - Slot(first));
}

// The first chapter has levels alone. The two middle ones have ten levels between a chapter card
// and a bonus card, which makes 12. The fourth yields no cards here.
INSTANTIATE_TEST_SUITE_P(Chapters, Rows,
                         ::testing::Values(RowCase{"First", 0, 7, false, false}, RowCase{"Second", 1, 12, true, true},
                                           RowCase{"Third", 2, 12, true, true}, RowCase{"Fourth", 3, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsScrollerTest, JumpsBackToTheLastLevelPlayedWhenItLiesWellBeforeTheFirstUnplayed) {
    // Levels 0 to 4 are finished, so card 5 is the first unplayed. This chapter has no chapter
    // card, so card and level indices agree.
    for (size_t i = 0; i < 5; ++i) Record(Level(GameCharacter::SWIFTAIL, i));
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, Level(GameCharacter::SWIFTAIL, 1).ID, 0);
    ItemsScroller& list = Make();
    Init(list, 0);
    EXPECT_EQ(list.selectedItem, 1) << "card 1 lies before the first unplayed card (5) less one";
    // Card 4 is not below 5 - 1 = 4, so the list prefers the first unplayed card over the last one
    // played.
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, Level(GameCharacter::SWIFTAIL, 4).ID, 0);
    Init(list, 0);
    EXPECT_EQ(list.selectedItem, 5) << "the last level played is next to the first unplayed";
}

TEST_F(ItemsScrollerTest, ALockedCardAsksForTheFirstUnplayedLevel) {
    for (size_t i = 0; i < 3; ++i) Record(Level(GameCharacter::SWIFTAIL, i));
    ItemsScroller& list = Make();
    Init(list, 0);
    // Moves away from card 3 first; otherwise the selection would already be right and the message
    // would prove nothing.
    list.GotoItem(6);
    const float before = StripX(list);
    // The card does not know the list: it sends the message up through its parents, and the list
    // answers by its method name.
    list.cards[6]->gameObject().SendMessageUpwards("ScrollToLastLevelToPlay");
    EXPECT_EQ(list.selectedItem, 3);
    EXPECT_FLOAT_EQ(list.destPosX, 960.f - Slot(3));
    EXPECT_FLOAT_EQ(StripX(list), before) << "the list has no step of its own: only the target moves";
}

TEST_F(ItemsScrollerTest, CollectedAmuletsUnlockTheBonusAndShowItsCard) {
    for (const GameLevel& level : GameManager::GetCharacterLevelsByChapterNr(GameCharacter::SWIFTAIL, 1))
        Record(level, 3, true);
    ItemsScroller& list = Make();
    Init(list, 1);
    // All amuletes are in, so the list selects the bonus card, the last of 12, and Init itself
    // records the unlock.
    EXPECT_EQ(list.selectedItem, 11);
    EXPECT_TRUE(DataManager::LDC().hasUnlockedBonus(GameCharacter::SWIFTAIL, 1));
}

TEST_F(ItemsScrollerTest, DragEndSettlesOnTheNearestCard) {
    ItemsScroller& list = Make();
    Init(list, 0);
    list.StartDrag();
    engine::Vector3 p = list.content->localPosition();
    // Card 4 is centred at -3200 and card 3 at -2400. The strip is left at -2900, which is 300
    // from card 4 and 500 from card 3.
    p.x = 960.f - Slot(4) + 300;  // nearer card 4 than card 3
    list.content->SetLocalPosition(p);
    list.EndDrag();
    EXPECT_EQ(list.selectedItem, 4);
    EXPECT_FALSE(list.dragged);
    list.Clear();
    EXPECT_TRUE(list.cards.empty());
}

} // namespace
} // namespace frontendtest
