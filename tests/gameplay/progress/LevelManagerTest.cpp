/*
 * Checks how the coins and amulets of a run become a saved level record. A run goes through
 * StartLevel, one or more EndStage calls and SaveLevelData, which updates the record in
 * DataManager's cache and in the progress file. The score is 25 per collected coin, and stars come
 * from the collected fraction, strictly above each threshold. Best values and those of the last
 * run are kept apart. DataManager's state is static, so the fixture resets it around each test.
 */
#include "support/EngineTest.h"

#include "engine/core/Files.h"
#include "gameplay/GameManagerStatics.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelManager.h"

#include <nlohmann/json.hpp>

namespace {

// The id "leveltest" is the key under which the tests look up the record, both in the cache and in
// the file.
GameLevel MakeLevel(GameCharacter hero = GameCharacter::SWIFTAIL, float one = 0.05f, float two = 0.7f,
                    float three = 0.92f) {
    GameLevel level;
    level.Scene = "level_test";
    level.Character = hero;
    level.ID = "leveltest";
    level.starPercentageONE = one;
    level.starPercentageTWO = two;
    level.starPercentageTHREE = three;
    return level;
}

class LevelManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataManager::ResetForTests();
        // The selected hero is global, so it gets a known value; one test below relies on it
        // differing from the level's hero.
        GameManagerStatics::userSelectedCharacter = GameCharacter::SWIFTAIL;
    }
    void TearDown() override {
        DataManager::ResetForTests();
        EngineTest::TearDown();
    }
    // One run of `manager`'s level that ends one stage with these counts.
    static std::shared_ptr<LevelData> Run(LevelManager& manager, int collected, int available, int amulets = 0) {
        // Using the same manager again starts a new count: after a run of 40 coins, one of 30
        // scores 750, not 1750.
        manager.StartLevel();
        manager.EndStage(collected, available, amulets);
        return manager.SaveLevelData(false);
    }
    // Reads the file and not the cache, so it shows what was really written. A missing file gives
    // null, and so does a missing id, since indexing a non-const JSON object adds a null member.
    nlohmann::json StoredRecord(const std::string& id) {
        auto text = engine::ReadFile(dir / "data" / DataManager::FILE_NAME);
        if (!text) return nullptr;
        return nlohmann::json::parse(*text)["LevelData"][id];
    }
};

struct ScoreCase {
    const char* name;
    float one, two, three;
    int collected, available;
    int stars, score;
};
// GoogleTest finds this overload by argument type and prints the row's name in place of its raw
// bytes.
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

class ScoreTable : public LevelManagerTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTable, CoinsGiveScoreAndStarsOfTheFirstCompletion) {
    const ScoreCase& c = GetParam();
    LevelManager manager(MakeLevel(GameCharacter::SWIFTAIL, c.one, c.two, c.three));
    // No record may be stored yet, or this would not be a first completion.
    ASSERT_FALSE(StoredRecord("leveltest").is_object());

    auto record = Run(manager, c.collected, c.available);
    // After a first completion the best values and the last run's are the same.
    EXPECT_EQ(record->StarRatingLast, c.stars);
    EXPECT_EQ(record->StarRating, c.stars);
    EXPECT_EQ(record->LevelScoreLast, c.score);
    EXPECT_EQ(record->LevelScore, c.score);
    EXPECT_TRUE(record->Complete);
    EXPECT_EQ(record, DataManager::LDC().FindLevelData("leveltest")) << "the cache's own record";

    // The record made on first completion is written again with the run's result.
    const auto stored = StoredRecord("leveltest");
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["Complete"], true);
    EXPECT_EQ(stored["StarRating"], c.stars);
    EXPECT_EQ(stored["LevelScore"], c.score);
}

// 7 of 10 equals the second threshold, so it stays at one star, with 7 x 25 = 175 points. Coins
// collected where none were available give infinity and three stars, yet the score is still 3 x 25
// = 75. Doubled coins give 100 / 50 = 2.0, above 1.2, while 60 / 50 lands on 1.2 itself and stays
// at two stars.
INSTANTIATE_TEST_SUITE_P(LevelManager, ScoreTable, ::testing::Values(
    ScoreCase{"SevenOfTenIsOnTheSecondThreshold", 0.05f, 0.7f, 0.92f, 7, 10, 1, 175},
    ScoreCase{"EightOfTen", 0.05f, 0.7f, 0.92f, 8, 10, 2, 200},
    ScoreCase{"TwentyThreeOfTwentyFive", 0.05f, 0.7f, 0.92f, 23, 25, 2, 575},
    ScoreCase{"TwentyFourOfTwentyFive", 0.05f, 0.7f, 0.92f, 24, 25, 3, 600},
    ScoreCase{"OneOfTwentyIsOnTheFirstThreshold", 0.05f, 0.7f, 0.92f, 1, 20, 0, 25},
    ScoreCase{"NoCoinsAtAll", 0.05f, 0.7f, 0.92f, 0, 0, 0, 0},
    ScoreCase{"CoinsWhereNoneWereRegistered", 0.05f, 0.7f, 0.92f, 3, 0, 3, 75},
    // Every coin under a x2 multiplier: a fraction of 2.0, above the highest threshold in use.
    ScoreCase{"DoubledCoinsPassTheHighestThreshold", 0.3f, 0.9f, 1.2f, 100, 50, 3, 2500},
    ScoreCase{"DoubledCoinsJustBelowIt", 0.3f, 0.9f, 1.2f, 60, 50, 2, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

// The first run takes 40 of 40 coins: 1000 points and three stars. The second takes 30 of 40, or
// 0.75: 750 points and two stars, which change just the last-run fields.
TEST_F(LevelManagerTest, LaterRunsKeepTheBestsAndFoundAmulets) {
    LevelManager manager(MakeLevel());
    // The returned record is the cache's own object, which a later run updates, so these checks
    // have to come before the second run.
    auto first = Run(manager, 40, 40, 1);
    EXPECT_EQ(first->LevelScoreLast, 1000);
    EXPECT_EQ(first->StarRating, 3);
    EXPECT_TRUE(first->SwyftBonus);
    EXPECT_TRUE(first->SwyftBonusLast);

    auto second = Run(manager, 30, 40, 0);
    EXPECT_EQ(second->LevelScore, 1000);
    EXPECT_EQ(second->LevelScoreLast, 750);
    EXPECT_EQ(second->StarRating, 3);
    EXPECT_EQ(second->StarRatingLast, 2);
    EXPECT_TRUE(second->SwyftBonus) << "a found amulet stays recorded";
    EXPECT_FALSE(second->SwyftBonusLast);

    // Dropping the cache makes the next lookup read the file; the second record stays alive
    // through its shared pointer and can be compared by value.
    DataManager::ResetForTests();
    auto reread = DataManager::LDC().FindLevelData("leveltest");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(*reread, *second);
}

// The level belongs to Grappo while Swiftail is selected, so the amulet shows which of the two
// decides. The stages add up to 10 of 20 coins: a fraction of 0.5, one star and 250 points.
TEST_F(LevelManagerTest, StagesAddUpAndAmuletsGoToTheLevelsHero) {
    LevelManager manager(MakeLevel(GameCharacter::GRAPPO));
    manager.StartLevel();
    manager.EndStage(5, 10, 1);
    manager.EndStage(5, 10, 0);
    EXPECT_EQ(manager.CoinsCollected(), 10);
    EXPECT_EQ(manager.CoinsAvailable(), 20);
    EXPECT_EQ(manager.GrapploBonusCollected(), 1);
    EXPECT_EQ(manager.SwyftBonusCollected(), 0) << "the selected hero does not matter";
    // Cleared so that the count below covers the save alone.
    log->Clear();
    auto record = manager.SaveLevelData(true);
    EXPECT_TRUE(record->GrapploBonus);
    EXPECT_FALSE(record->SwyftBonus);
    EXPECT_EQ(log->Count("!!========== LEVEL COMPLETE ==========!!\n\nCOINS COLLECTED : 10\nCOINS AVAILABLE : 20\n"
                         "COINS PERCENT : 0.5\nSTAR RATING : 1\nLEVEL SCORE : 250\n\nGRAPPLO BONUS : True\n"
                         "SWYFT BONUS : False\nWRYN BONUS  : False"),
              1);

    // A restart clears the amulets along with the coins.
    manager.RestartLevel();
    EXPECT_EQ(manager.CoinsCollected(), 0);
    EXPECT_EQ(manager.GrapploBonusCollected(), 0);
}

} // namespace
