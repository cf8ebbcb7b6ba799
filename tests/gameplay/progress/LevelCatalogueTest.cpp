/*
 * Checks level entries, the lookups that find them, and the star rating. A table of sample rows
 * drives the main test, which compares an entry's fields and then finds the same entry again by
 * scene, id and chapter. The lookups are compared by address, so they have to answer with the
 * catalogue's stored objects and not with copies. The selected chapter and hero are global state
 * that some lookups read, so the tests that change them set them back to chapter 0 and Swiftail.
 * The last part feeds coin counts through the fraction and the rating to pin down behaviour
 * exactly on a threshold.
 */
#include "gameplay/GameManagerStatics.h"
#include "gameplay/progress/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One sample row. The id also serves as the test's name suffix, so it must be unique in the table
// and hold just letters, digits and underscores.
struct Expected {
    GameCharacter character;
    int index; // in the hero's regular list, or -1/-2 for its first/second bonus level
    const char* id;
    const char* scene;
    const char* cover;
    // Zero-based: it indexes CHAPTER_IDS, and for bonus rows it is also the value given to
    // SELECTED_CHAPTER.
    int chapter;
    // Both thresholds are coin fractions, and they may exceed 1: 1.04f or 1.2f is reached when
    // multiplied coins push the collected count above the available one.
    float two;
    float three;
    // For a regular level this is index + 1 without padding, so index 6 gives "7"; bonus levels
    // use a word instead.
    const char* subTrigger;
};

// The rows sit on both sides of the chapter borders. With chapters of 7, 10, 10 and 10 levels,
// index 6 ends chapter 0, 7 starts chapter 1, 16 and 17 straddle the next border, 26 and 27 the
// last, and 36 is the final entry. Ids count from 0 and scenes from 1, so "level6p" belongs to
// "level_grappo_07". The covers of the 16th and 17th levels carry a hero suffix, unlike the other
// regular covers sampled here.
const Expected CASES[] = {
    {GameCharacter::SWIFTAIL, 0, "Tutorialw", "level_swiftail_01", "levelselect_1", 0, 0.7f, 0.92f, "1"},
    {GameCharacter::SKYWYN, 0, "Tutorialk", "level_skywyn_01", "levelselect_1", 0, 0.7f, 0.92f, "1"},
    {GameCharacter::GRAPPO, 6, "level6p", "level_grappo_07", "levelselect_7", 0, 0.6f, 0.8f, "7"},
    {GameCharacter::SWIFTAIL, 7, "level7w", "level_swiftail_08", "levelselect_8", 1, 0.65f, 0.85f, "8"},
    {GameCharacter::GRAPPO, 8, "level8p", "level_grappo_09", "levelselect_9", 1, 0.7f, 1.04f, "9"},
    {GameCharacter::SWIFTAIL, 9, "level9w", "level_swiftail_10", "levelselect_10", 1, 0.8f, 1.0f, "10"},
    {GameCharacter::SWIFTAIL, 10, "level10w", "level_swiftail_11", "levelselect_11", 1, 0.73f, 0.93f, "11"},
    {GameCharacter::SKYWYN, 13, "level13k", "level_skywyn_14", "levelselect_14", 1, 0.65f, 0.8f, "14"},
    {GameCharacter::SWIFTAIL, 15, "level15w", "level_swiftail_16", "levelselect_16_swiftail", 1, 0.65f, 0.85f, "16"},
    {GameCharacter::SKYWYN, 15, "level15k", "level_skywyn_16", "levelselect_16_skywren", 1, 0.6f, 0.85f, "16"},
    {GameCharacter::GRAPPO, 15, "level15p", "level_grappo_16", "levelselect_16_grapplo", 1, 0.7f, 0.9f, "16"},
    {GameCharacter::SKYWYN, 16, "level16k", "level_skywyn_17", "levelselect_17_skywren", 1, 0.6f, 0.85f, "17"},
    {GameCharacter::GRAPPO, 16, "level16p", "level_grappo_17", "levelselect_17_grapplo", 1, 0.6f, 0.98f, "17"},
    {GameCharacter::SWIFTAIL, 17, "level17w", "level_swiftail_18", "levelselect_18", 2, 0.8f, 1.1f, "18"},
    {GameCharacter::GRAPPO, 19, "level19p", "level_grappo_20", "levelselect_20", 2, 0.9f, 1.2f, "20"},
    {GameCharacter::SKYWYN, 21, "level21k", "level_skywyn_22", "levelselect_22", 2, 0.85f, 1.15f, "22"},
    {GameCharacter::SKYWYN, 26, "level26k", "level_skywyn_27", "levelselect_27", 2, 0.7f, 0.9f, "27"},
    {GameCharacter::SWIFTAIL, 27, "level27w", "level_swiftail_28", "levelselect_28", 3, 0.7f, 1.0f, "28"},
    {GameCharacter::SKYWYN, 30, "level30k", "level_skywyn_31", "levelselect_31", 3, 0.7f, 0.9f, "31"},
    {GameCharacter::GRAPPO, 36, "level36p", "level_grappo_37", "levelselect_37", 3, 0.7f, 1.0f, "37"},
    {GameCharacter::SWIFTAIL, -1, "levelb1_swiftail", "scene_b.1_swiftail", "levelselect_bonus_swiftail", 1, 0.7f, 0.92f, "bonus"},
    {GameCharacter::SWIFTAIL, -2, "levelb2_swiftail", "scene_b.4_swiftail", "levelselect_bonus3_swiftail", 2, 0.7f, 0.92f, "bonus3"},
    {GameCharacter::SKYWYN, -1, "levelb1_skywyn", "scene_b.2_skywren", "levelselect_bonus_skywyn", 1, 0.7f, 0.92f, "bonus_skywyn"},
    {GameCharacter::SKYWYN, -2, "levelb2_skywyn", "scene_b.5_skywren", "levelselect_bonus3_skywyn", 2, 0.7f, 0.92f, "bonus3_skywyn"},
    {GameCharacter::GRAPPO, -1, "levelb1_grappo", "scene_b.3_grappo", "levelselect_bonus_grappo", 1, 0.7f, 0.92f, "bonus_grappo"},
    {GameCharacter::GRAPPO, -2, "levelb2_grappo", "scene_b.6_grappo", "levelselect_bonus3_grappo", 2, 0.7f, 0.92f, "bonus3_grappo"},
};

// GoogleTest builds a new fixture for each row, so the addresses compared within one test come
// from one catalogue.
class LevelCatalogueTest : public ::testing::TestWithParam<Expected> {
protected:
    // Runs after a failed assertion too, so a bonus row cannot leave its chapter selected for the
    // next test.
    void TearDown() override { GameManagerStatics::SELECTED_CHAPTER = 0; }
    LevelCatalogue catalogue;
};

// Compares the stored fields first, then takes the way back: the entry must be found from its own
// scene, id and chapter.
TEST_P(LevelCatalogueTest, EntryFollowsTheBuildRules) {
    const Expected& e = GetParam();
    bool bonus = e.index < 0;
    // Negative indexes map to the bonus list by -index - 1: -1 gives 0 and -2 gives 1. The address
    // of this element is compared below, so it must be the stored entry.
    const GameLevel& level = bonus ? catalogue.GetCharacterBonusLevels(e.character)[static_cast<size_t>(-e.index - 1)]
                                   : catalogue.GetCharacterLevels(e.character)[static_cast<size_t>(e.index)];
    EXPECT_EQ(level.ID, e.id);
    EXPECT_EQ(level.Scene, e.scene);
    EXPECT_EQ(level.cover, e.cover);
    EXPECT_EQ(level.Character, e.character);
    EXPECT_EQ(level.isBonus, bonus);
    EXPECT_TRUE(level.isCreated);
    EXPECT_EQ(level.chapterid, LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(e.chapter)]);
    // Exact 32-bit values: the thresholds are the floats nearest the decimals.
    EXPECT_EQ(level.starPercentageONE, 0.05f);
    EXPECT_EQ(level.starPercentageTWO, e.two);
    EXPECT_EQ(level.starPercentageTHREE, e.three);
    EXPECT_EQ(level.SubTrigger(), e.subTrigger);

    // Regular labels are one-based and padded to two digits: index 8 gives "09", index 9 gives
    // "10". Both bonus levels of a hero share the label "Bonus".
    EXPECT_EQ(catalogue.GetCharacterLevelIndexAsString(e.character, level),
              bonus ? std::string("Bonus") : (e.index < 9 ? "0" : "") + std::to_string(e.index + 1));
    if (bonus) {
        // Regular and bonus scenes are looked up separately, so the regular lookup must answer
        // null for a bonus scene.
        EXPECT_EQ(catalogue.GetBonusGameLevelBySceneName(e.scene), &level);
        EXPECT_EQ(catalogue.GetGameLevelBySceneName(e.scene), nullptr);
        // A bonus level can be reached by hero or by id only through the selected chapter, so it
        // has to be set before these two calls.
        GameManagerStatics::SELECTED_CHAPTER = e.chapter;
        EXPECT_EQ(catalogue.GetCharacterBonusLevel(e.character), &level);
        EXPECT_EQ(catalogue.GetCharacterLevelById(e.character, e.id), &level);
        // Bonus rows use chapters 1 and 2, so 3 - chapter swaps them. The id is still valid, yet
        // it must not be found from the other chapter.
        GameManagerStatics::SELECTED_CHAPTER = 3 - e.chapter; // the other bonus chapter
        EXPECT_EQ(catalogue.GetCharacterLevelById(e.character, e.id), nullptr);
    } else {
        // No chapter is selected for regular rows: their ids are found whatever chapter they
        // belong to.
        EXPECT_EQ(catalogue.GetGameLevelBySceneName(e.scene), &level);
        EXPECT_EQ(catalogue.GetCharacterLevelById(e.character, e.id), &level);
        // The chapter list is a view into the hero's list, so the entry's address must lie in its
        // half-open range, with the end excluded.
        auto chapter = catalogue.GetCharacterLevelsByChapterNr(e.character, e.chapter);
        EXPECT_TRUE(&level >= chapter.data() && &level < chapter.data() + chapter.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, LevelCatalogueTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.id); });

// Each hero has 7 + 10 + 10 + 10 = 37 regular levels, 111 for three heroes; the bonus lists bring
// the other 6.
TEST(LevelCatalogue, HoldsOneHundredSeventeenUniqueEntries) {
    LevelCatalogue catalogue;
    // The sets span heroes and both kinds of list, so an id or scene reused anywhere makes a set
    // smaller than the count.
    std::set<std::string> ids, scenes;
    size_t count = 0;
    for (GameCharacter hero : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        for (auto list : {catalogue.GetCharacterLevels(hero), catalogue.GetCharacterBonusLevels(hero)}) {
            for (const GameLevel& level : list) {
                ids.insert(level.ID);
                scenes.insert(level.Scene);
                ++count;
            }
        }
        std::vector<size_t> sizes;
        for (int chapter = 0; chapter < 4; ++chapter) {
            sizes.push_back(catalogue.GetCharacterLevelsByChapterNr(hero, chapter).size());
        }
        EXPECT_EQ(sizes, (std::vector<size_t>{7, 10, 10, 10}));
        // Any number other than 1 to 3 selects the first chapter.
        EXPECT_EQ(catalogue.GetCharacterLevelsByChapterNr(hero, 7).data(),
                  catalogue.GetCharacterLevelsByChapterNr(hero, 0).data());
        // A negative number falls back to the first chapter as well, the one with 7 levels.
        EXPECT_EQ(catalogue.GetCharacterLevelsByChapterNr(hero, -1).size(), 7u);
    }
    EXPECT_EQ(count, 117u);
    EXPECT_EQ(ids.size(), 117u);
    EXPECT_EQ(scenes.size(), 117u);
}

// Walks the selected chapter over both bonus chapters, the last chapter and a number out of range.
TEST(LevelCatalogue, BonusLookupFollowsTheSelectedChapter) {
    LevelCatalogue catalogue;
    // Named after the chapters they belong to: the first bonus level is in the second chapter
    // (number 1), the other in the third (number 2).
    const GameLevel* second = &catalogue.levelBonusSkywyn()[0];
    const GameLevel* third = &catalogue.levelBonusSkywyn()[1];
    // Chapter 3 has no bonus level. Chapters 0 and 9 have none of their own either, but fall back
    // to the second chapter's.
    const std::pair<int, const GameLevel*> cases[] = {{0, second}, {1, second}, {2, third}, {3, nullptr}, {9, second}};
    for (auto [chapter, expected] : cases) {
        GameManagerStatics::SELECTED_CHAPTER = chapter;
        EXPECT_EQ(catalogue.GetCharacterBonusLevel(GameCharacter::SKYWYN), expected) << "chapter " << chapter;
    }
    // The lookup by id follows the same selection, so in chapter 3 even a correct bonus id gives
    // null.
    GameManagerStatics::SELECTED_CHAPTER = 3;
    EXPECT_EQ(catalogue.GetCharacterLevelById(GameCharacter::SKYWYN, "levelb1_skywyn"), nullptr);
    // This test has no fixture to restore the global, so it does so by hand.
    GameManagerStatics::SELECTED_CHAPTER = 0;
}

// Failed lookups answer with null, an empty list or no value, while the name of an unknown hero
// falls back to Swiftail.
TEST(LevelCatalogue, UnknownNamesAndHeroesAnswerNone) {
    LevelCatalogue catalogue;
    // A value outside the three heroes, to reach the fallback of each lookup.
    auto noHero = static_cast<GameCharacter>(7);
    // One past the end: a hero's last regular scene is number 37.
    EXPECT_EQ(catalogue.GetGameLevelBySceneName("level_swiftail_38"), nullptr);
    EXPECT_EQ(catalogue.GetCharacterLevelById(GameCharacter::SKYWYN, "level9w"), nullptr); // another hero's
    EXPECT_EQ(catalogue.GetCharacterLevelById(GameCharacter::SKYWYN, ""), nullptr);
    EXPECT_TRUE(catalogue.GetCharacterLevels(noHero).empty());
    EXPECT_EQ(catalogue.GetCharacterBonusLevel(noHero), nullptr);
    // The level exists but is in another hero's list, so it has no index under Grappo.
    EXPECT_EQ(catalogue.GetCharacterLevelIndexAsString(GameCharacter::GRAPPO, catalogue.LevelsSwiftail()[3]),
              std::nullopt);
    // The names returned are not the enumerator spellings: SKYWYN gives "Skywren" and GRAPPO gives
    // "Grapplo".
    EXPECT_EQ(LevelCatalogue::GetCharacterString(GameCharacter::SKYWYN), "Skywren");
    EXPECT_EQ(LevelCatalogue::GetCharacterString(GameCharacter::GRAPPO), "Grapplo");
    EXPECT_EQ(LevelCatalogue::GetCharacterString(noHero), "Swiftail");
    // The active name is read from this global, which is put back to Swiftail below for later
    // tests.
    GameManagerStatics::userSelectedCharacter = GameCharacter::GRAPPO;
    EXPECT_EQ(LevelCatalogue::GetActiveCharacterString(), "Grapplo");
    GameManagerStatics::userSelectedCharacter = GameCharacter::SWIFTAIL;
}

// Coins of one run, the two upper thresholds and the stars expected from them.
struct StarCase {
    int collected;
    int available;
    float two;
    float three;
    int stars;
};

class StarRatingTest : public ::testing::TestWithParam<StarCase> {};

// Being equal to a threshold does not earn its star. The first threshold is not set here, so the
// rows rely on GameLevel's default for it.
TEST_P(StarRatingTest, StrictlyAboveEachThreshold) {
    const StarCase& c = GetParam();
    GameLevel level;
    level.starPercentageTWO = c.two;
    level.starPercentageTHREE = c.three;
    EXPECT_EQ(level.StarRating(GameLevel::CoinFraction(c.collected, c.available)), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Runs, StarRatingTest,
                         ::testing::Values(StarCase{7, 10, 0.7f, 0.92f, 1},  // equal to TWO as floats
                                           StarCase{8, 10, 0.7f, 0.92f, 2},
                                           StarCase{23, 25, 0.7f, 0.92f, 2}, // equal to THREE
                                           StarCase{24, 25, 0.7f, 0.92f, 3},
                                           StarCase{1, 20, 0.7f, 0.92f, 0},  // equal to ONE
                                           StarCase{0, 0, 0.7f, 0.92f, 0},   // not a number
                                           StarCase{3, 0, 0.7f, 0.92f, 3},   // infinity
                                           StarCase{100, 50, 0.9f, 1.2f, 3}, // multiplied coins
                                           StarCase{13, 20, 0.65f, 0.85f, 1}),
                         [](const auto& info) {
                             // Builds names such as "7_of_10_gives_1"; GoogleTest needs them
                             // unique, so two rows must not share the same counts and stars.
                             return std::to_string(info.param.collected) + "_of_" + std::to_string(info.param.available) +
                                    "_gives_" + std::to_string(info.param.stars);
                         });

} // namespace
