#include "ProgressFixture.h"

#include <gtest/gtest.h>

namespace {

class DataManagerTest : public ProgressFixture {};

TEST_F(DataManagerTest, FirstUseWritesTheNewFile) {
    LevelDataCollection& ldc = DataManager::LDC();
    EXPECT_EQ(ldc.LevelDataVersion, "3.0.0");
    EXPECT_EQ(FileText(), NEW_FILE);
    EXPECT_EQ(&DataManager::LDC(), &ldc);
}

// Every member filled, written through the operations the game uses.
void FillEverything() {
    LevelDataCollection& ldc = DataManager::LDC();
    std::shared_ptr<LevelData> tutorial = DataManager::loadLevelData("Tutorialw");
    tutorial->Complete = true;
    tutorial->SwyftBonus = true;
    tutorial->StarRating = 3;
    tutorial->LevelScore = 1000;
    tutorial->StarRatingLast = 2;
    tutorial->LevelScoreLast = 750;
    DataManager::saveLevelData(*tutorial);
    LevelData grappo("level36p");
    grappo.GrapploBonus = grappo.GrapploBonusLast = grappo.WrynBonus = grappo.WrynBonusLast = true;
    grappo.SwyftBonusLast = true;
    grappo.LevelScore = -5;
    DataManager::saveLevelData(grappo);
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, "level7w", 1);
    DataManager::setLastLevelPlayed(GameCharacter::GRAPPO, "Tutorialp", 0);
    DataManager::saveUnlockedChapterBonus(GameCharacter::SKYWYN, 2);
    DataManager::saveUnlockedChapterBonus(GameCharacter::SWIFTAIL, 1);
    ldc.ChapterTwoBonusUnlocked.set(GameCharacter::GRAPPO, true);
    ldc.ChapterBonusAdvertised[1].set(GameCharacter::SKYWYN, true);
    ldc.setAdvertisedBonusLevel(GameCharacter::SKYWYN);
    ldc.setCharacterGameCompleteDisplayed(GameCharacter::GRAPPO);
    ldc.SetCollectedPickup(Collectables::MAGNET);
    ldc.SetCollectedPickup(Collectables::SHIELD);
    ldc.SetCollectedPickup(Collectables::MAGNET);
    DataManager::saveLevelDataCollection();
}

TEST_F(DataManagerTest, FullCollectionRoundTripsByteForByte) {
    FillEverything();
    const std::string expected =
        R"({"LevelDataVersion":"3.0.0","LevelData":{"Tutorialw":{"ID":"Tutorialw","Complete":true,"SwyftBonus":true,)"
        R"("WrynBonus":false,"GrapploBonus":false,"StarRating":3,"LevelScore":1000,"SwyftBonusLast":false,)"
        R"("WrynBonusLast":false,"GrapploBonusLast":false,"StarRatingLast":2,"LevelScoreLast":750},)"
        R"("level36p":{"ID":"level36p","Complete":false,"SwyftBonus":false,"WrynBonus":true,"GrapploBonus":true,)"
        R"("StarRating":0,"LevelScore":-5,"SwyftBonusLast":true,"WrynBonusLast":true,"GrapploBonusLast":true,)"
        R"("StarRatingLast":0,"LevelScoreLast":0}},"ChapterTwoBonusUnlocked":{"GRAPPO":true},)"
        R"("ChapterTwoBonusAdvertised":{"SKYWYN":true},"ChapterBonusUnlocked":[{},{"SWIFTAIL":true},{"SKYWYN":true},{}],)"
        R"("ChapterBonusAdvertised":[{},{"SKYWYN":true},{},{}],"GameCompleteDisplayed":{"GRAPPO":true},)"
        R"("LastLevelPlayed":{"SWIFTAIL":",level7w,,","GRAPPO":"Tutorialp,,,"},)"
        R"("CollectedPowerUp":{"MAGNET":true,"SHIELD":true}})";
    EXPECT_EQ(FileText(), expected);

    engine::LogCapture log;
    Reload();
    EXPECT_TRUE(log.Contains("LOADING : " + expected));
    DataManager::saveLevelDataCollection();
    EXPECT_EQ(FileText(), expected);
    EXPECT_FALSE(std::filesystem::exists(FilePath().string() + ".bad"));
}

TEST_F(DataManagerTest, EveryLevelRecordedRoundTrips) {
    int score = 0;
    for (GameCharacter hero : {GameCharacter::GRAPPO, GameCharacter::SWIFTAIL, GameCharacter::SKYWYN}) {
        for (auto list : {_catalogue.GetCharacterLevels(hero), _catalogue.GetCharacterBonusLevels(hero)}) {
            for (const GameLevel& level : list) {
                std::shared_ptr<LevelData> record = DataManager::loadLevelData(level.ID);
                record->Complete = true;
                record->LevelScore = score += 25;
                record->StarRating = score % 4;
                DataManager::saveLevelData(*record);
            }
        }
    }
    std::string written = FileText();
    LevelDataCollection& reloaded = Reload();
    ASSERT_EQ(reloaded.LevelData.size(), 117u);
    EXPECT_EQ(reloaded.LevelData.begin()->first, "Tutorialp"); // file order is insertion order
    EXPECT_EQ(ProgressFormat::Write(reloaded), written);
}

TEST_F(DataManagerTest, LoadLevelDataCreatesAndWritesASharedRecord) {
    GameLevel level = _catalogue.LevelsSkywyn()[4];
    EXPECT_FALSE(DataManager::LDC().hasPlayedLevel(level));
    std::shared_ptr<LevelData> record = DataManager::loadLevelData(level.ID);
    EXPECT_EQ(*record, LevelData(level.ID));
    EXPECT_TRUE(DataManager::LDC().hasPlayedLevel(level));
    EXPECT_NE(FileText().find(R"("level4k":{"ID":"level4k","Complete":false)"), std::string::npos);
    record->Complete = true; // the holder's changes are the collection's
    EXPECT_TRUE(DataManager::loadLevelData(level.ID)->Complete);
    EXPECT_EQ(DataManager::loadLevelData(level.ID), record);
}

struct LastLevelCase {
    const char* stored; // nullptr: no entry yet
    int chapter;
    const char* expected;
};

class SetLastLevelPlayedTest : public ProgressFixture, public ::testing::WithParamInterface<LastLevelCase> {};

TEST_P(SetLastLevelPlayedTest, StoresOnePartPerChapter) {
    const LastLevelCase& c = GetParam();
    if (c.stored) DataManager::LDC().LastLevelPlayed.set(GameCharacter::SKYWYN, c.stored);
    engine::LogCapture log;
    DataManager::setLastLevelPlayed(GameCharacter::SKYWYN, "level9k", c.chapter);
    EXPECT_EQ(*DataManager::LDC().LastLevelPlayed.find(GameCharacter::SKYWYN), c.expected);
    EXPECT_TRUE(log.Contains(std::string("SETTING LAST LEVEL PLAYED : ") + c.expected));
    EXPECT_EQ(log.Contains("Stored: "), c.stored != nullptr);
    EXPECT_NE(FileText().find(std::string(R"("SKYWYN":")") + c.expected + "\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lists, SetLastLevelPlayedTest,
                         ::testing::Values(LastLevelCase{nullptr, 1, ",level9k,,"},
                                           LastLevelCase{"a,b,c", 3, "a,b,c,level9k"},
                                           LastLevelCase{"a,b,c,d", 0, "level9k,b,c,d"},
                                           LastLevelCase{"a,b,c,d,e", 2, "a,b,level9k,d,e"},
                                           // shorter lists of earlier builds are padded to four parts
                                           LastLevelCase{"a", 3, "a,,,level9k"},
                                           LastLevelCase{"a,b", 0, "level9k,b,,"},
                                           LastLevelCase{"", 2, ",,level9k,"}),
                         [](const auto& info) {
                             return "case" + std::to_string(info.index) + "_chapter" + std::to_string(info.param.chapter);
                         });

TEST_F(DataManagerTest, SetLastLevelPlayedIgnoresChaptersOutsideZeroToThree) {
    DataManager::LDC();
    engine::LogCapture log;
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, "level1w", 4);
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, "level1w", -1);
    EXPECT_TRUE(DataManager::LDC().LastLevelPlayed.empty());
    EXPECT_EQ(log.Count("No chapter"), 2);
    EXPECT_EQ(FileText(), NEW_FILE);
}

TEST_F(DataManagerTest, GetLastLevelPlayedResolvesThePartOfTheChapter) {
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, "level7w", 1);
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SWIFTAIL, 1), &_catalogue.LevelsSwiftail()[7]);
    for (int chapter : {0, 2, 3, 4, 9, -1}) {
        EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SWIFTAIL, chapter), nullptr) << chapter;
    }
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::GRAPPO, 1), nullptr);
    // The whole value as one ID: a list matches nothing, a bare ID resolves.
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SWIFTAIL), nullptr);
    DataManager::setLastLevelPlayed(GameCharacter::GRAPPO, "level3p");
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::GRAPPO), &_catalogue.LevelsGrappo()[3]);

    DataManager::LDC().LastLevelPlayed.set(GameCharacter::SKYWYN, "level1k,levelb1_skywyn");
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SKYWYN, 2), nullptr); // two parts
    GameManagerStatics::SELECTED_CHAPTER = 1;
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SKYWYN, 1), &_catalogue.levelBonusSkywyn()[0]);
    GameManagerStatics::SELECTED_CHAPTER = 2; // the bonus fallback follows the selected chapter
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SKYWYN, 1), nullptr);
    GameManagerStatics::SELECTED_CHAPTER = 3;
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SKYWYN, 1), nullptr);
    LevelCatalogue::SetActive(nullptr);
    EXPECT_EQ(DataManager::getLastLevelPlayed(GameCharacter::SKYWYN, 0), nullptr);
}

TEST_F(DataManagerTest, BonusUnlocksAndTheirLogLine) {
    LevelDataCollection& ldc = DataManager::LDC();
    DataManager::saveUnlockedChapterBonus(GameCharacter::GRAPPO, 1);
    std::string afterFirst = FileText();
    DataManager::saveUnlockedChapterBonus(GameCharacter::GRAPPO, 1); // already there: no change
    EXPECT_EQ(FileText(), afterFirst);
    EXPECT_TRUE(DataManager::hasUnlockedChapterBonus(GameCharacter::GRAPPO, 1));
    EXPECT_FALSE(DataManager::hasUnlockedChapterBonus(GameCharacter::GRAPPO, 2));
    for (int outside : {-1, 4, 100}) {
        DataManager::saveUnlockedChapterBonus(GameCharacter::GRAPPO, outside);
        EXPECT_FALSE(DataManager::hasUnlockedChapterBonus(GameCharacter::GRAPPO, outside));
    }
    EXPECT_EQ(FileText(), afterFirst);

    engine::LogCapture log;
    EXPECT_TRUE(ldc.hasUnlockedBonus(GameCharacter::GRAPPO, 1));
    EXPECT_FALSE(ldc.hasUnlockedBonus(GameCharacter::SWIFTAIL, 1));
    EXPECT_FALSE(ldc.hasUnlockedBonus(GameCharacter::GRAPPO, 4));
    EXPECT_FALSE(ldc.hasUnlockedBonus(GameCharacter::GRAPPO, -2));
    EXPECT_EQ(log.Count("CHAPTER NUMBER1 4"), 2);
    EXPECT_TRUE(log.Contains("CHAPTER NUMBER4 4"));
    EXPECT_TRUE(log.Contains("CHAPTER NUMBER-2 4"));
}

TEST_F(DataManagerTest, AmuletsCountOnlyTheAskedHeroInBonusChapters) {
    LevelDataCollection& ldc = DataManager::LDC();
    for (int chapter = 0; chapter < 4; ++chapter) {
        for (const GameLevel& level : _catalogue.GetCharacterLevelsByChapterNr(GameCharacter::SKYWYN, chapter)) {
            LevelData record(level.ID);
            record.WrynBonus = true;
            record.SwyftBonus = true;
            ldc.LevelData.set(level.ID, std::make_shared<LevelData>(record));
        }
    }
    EXPECT_FALSE(ldc.areCharacterAmuletsCollected(GameCharacter::SKYWYN, 0));
    EXPECT_TRUE(ldc.areCharacterAmuletsCollected(GameCharacter::SKYWYN, 1));
    EXPECT_TRUE(ldc.areCharacterAmuletsCollected(GameCharacter::SKYWYN, 2));
    EXPECT_FALSE(ldc.areCharacterAmuletsCollected(GameCharacter::SKYWYN, 3));
    EXPECT_FALSE(ldc.areCharacterAmuletsCollected(GameCharacter::GRAPPO, 1));
    EXPECT_TRUE(ldc.areCharacterLevelsComplete(GameCharacter::SKYWYN, 3));
    EXPECT_FALSE(ldc.areCharacterLevelsComplete(GameCharacter::GRAPPO, 3));

    ldc.LevelData.find("level12k")->get()->WrynBonus = false; // one missing amulet
    EXPECT_FALSE(ldc.areCharacterAmuletsCollected(GameCharacter::SKYWYN, 1));
    EXPECT_TRUE(ldc.areCharacterAmuletsCollected(GameCharacter::SKYWYN, 2));
}

TEST_F(DataManagerTest, FlagsCountByPresence) {
    LevelDataCollection& ldc = DataManager::LDC();
    EXPECT_FALSE(ldc.HasCollectedPickUp(Collectables::SHIELD));
    ldc.SetCollectedPickup(Collectables::SHIELD);
    EXPECT_TRUE(ldc.HasCollectedPickUp(Collectables::SHIELD));
    EXPECT_FALSE(ldc.HasCollectedPickUp(Collectables::MAGNET));
    ldc.GameCompleteDisplayed.set(GameCharacter::SKYWYN, false); // presence is what counts
    EXPECT_TRUE(ldc.hasDisplayedCharacterComplete(GameCharacter::SKYWYN));
    ldc.resetCharacterCompleteDisplayed();
    EXPECT_FALSE(ldc.hasDisplayedCharacterComplete(GameCharacter::SKYWYN));
    EXPECT_FALSE(ldc.hasAdvertisedBonusLevel(GameCharacter::GRAPPO));
    ldc.setAdvertisedBonusLevel(GameCharacter::GRAPPO);
    EXPECT_TRUE(ldc.hasAdvertisedBonusLevel(GameCharacter::GRAPPO));
    EXPECT_EQ(FileText(), NEW_FILE); // none of these writes
}

TEST_F(DataManagerTest, ResetKeepsTheSameCollectionObject) {
    LevelDataCollection& ldc = DataManager::LDC();
    DataManager::loadLevelData("level1w");
    EXPECT_EQ(&DataManager::resetSavedData(), &ldc);
    EXPECT_TRUE(ldc.LevelData.empty());
    EXPECT_EQ(FileText(), NEW_FILE);
}

} // namespace
