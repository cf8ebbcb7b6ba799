/*
 * Checks how the progress file is read, converted, repaired and replaced. The tests put raw text
 * at the file's path, load it through DataManager, and then look at the collection, the log, the
 * file and its ".bad" copies. Files of another version are converted in memory without a backup,
 * while damaged ones are copied aside and replaced by what could be recovered. Once the data is
 * loaded, a changed file is seen only after Reload. The last test kills a process while it saves,
 * to show that the file stays whole.
 */
#include "ProgressFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ProgressFileTest : public ProgressFixture {
protected:
    // The first copy ends in ".bad" and the next in ".bad1", so the suffix can be given to ask for
    // a later one.
    bool HasBackup(const char* suffix = ".bad") const { return fs::exists(FilePath().string() + suffix); }
};

// The rest of a progress file after its version member, with the closing brace but no opening one.
// It holds both the ChapterTwo members and the per-chapter arrays, with different heroes in them,
// so a test can tell which layout was read.
const char* OLD_FILE_TAIL =
    R"("LevelData":{"level8w":{"ID":"level8w","Complete":true,"SwyftBonus":true,"WrynBonus":false,)"
    R"("GrapploBonus":false,"StarRating":2,"LevelScore":500,"SwyftBonusLast":true,"WrynBonusLast":false,)"
    R"("GrapploBonusLast":false,"StarRatingLast":1,"LevelScoreLast":300}},)"
    R"("ChapterTwoBonusUnlocked":{"SKYWYN":true},"ChapterTwoBonusAdvertised":{"GRAPPO":true},)"
    R"("ChapterBonusUnlocked":[{},{},{"SWIFTAIL":true},{}],"GameCompleteDisplayed":{"SKYWYN":true},)"
    R"("LastLevelPlayed":{"SWIFTAIL":",level8w,,"},"CollectedPowerUp":{"SHIELD":true}})";

// The version member must bring its own trailing comma; an empty string leaves it out and still
// gives valid JSON.
std::string FileOfVersion(const std::string& versionMember) { return "{" + versionMember + OLD_FILE_TAIL; }

// The best and last values differ (500 and 300 points), so swapped fields would show. The size
// check stops this helper before the record is dereferenced, but the calling test goes on.
void ExpectOldRecord(const LevelDataCollection& ldc) {
    ASSERT_EQ(ldc.LevelData.size(), 1u);
    const LevelData& record = *ldc.FindLevelData("level8w");
    EXPECT_TRUE(record.Complete && record.SwyftBonus && record.SwyftBonusLast);
    EXPECT_EQ(record.StarRating, 2);
    EXPECT_EQ(record.LevelScore, 500);
    EXPECT_EQ(record.LevelScoreLast, 300);
}

// Version 2.0.0 keeps the records and moves the two ChapterTwo maps to index 1 of the per-chapter
// arrays. The other members checked here are dropped.
TEST_F(ProgressFileTest, VersionTwoFileIsConverted) {
    const std::string old = FileOfVersion(R"("LevelDataVersion":"2.0.0",)");
    WriteText(old);
    LevelDataCollection& ldc = DataManager::LDC();
    ExpectOldRecord(ldc);
    EXPECT_EQ(ldc.LevelDataVersion, "3.0.0");
    EXPECT_TRUE(ldc.hasUnlockedBonus(GameCharacter::SKYWYN, 1));
    EXPECT_FALSE(ldc.hasUnlockedBonus(GameCharacter::SWIFTAIL, 2)); // the newer layout is not taken over
    EXPECT_TRUE(ldc.ChapterBonusAdvertised[1].contains(GameCharacter::GRAPPO));
    for (GameCharacter hero : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        // False even for GRAPPO, whose flag was moved to ChapterBonusAdvertised[1]: this query
        // does not look there.
        EXPECT_FALSE(ldc.hasAdvertisedBonusLevel(hero));
        EXPECT_FALSE(ldc.hasDisplayedCharacterComplete(hero));
    }
    EXPECT_TRUE(ldc.LastLevelPlayed.empty());
    EXPECT_TRUE(ldc.CollectedPowerUp.empty());
    EXPECT_TRUE(ldc.ChapterTwoBonusUnlocked.empty());
    EXPECT_EQ(FileText(), old); // not written until the next change
    EXPECT_FALSE(HasBackup());

    // The first change after loading writes the converted data to the file.
    DataManager::setLastLevelPlayed(GameCharacter::GRAPPO, "level20p", 2);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: the
    // version comes first, then the records.
    EXPECT_EQ(FileText().rfind(R"({"LevelDataVersion":"3.0.0","LevelData":{"level8w":)", 0), 0u);
    EXPECT_NE(FileText().find(R"("ChapterBonusUnlocked":[{},{"SKYWYN":true},{},{}],)"
                              R"("ChapterBonusAdvertised":[{},{"GRAPPO":true},{},{}])"),
              std::string::npos);
}

// Any version but the two known ones loses its flags, even the slightly newer 3.0.1, and null
// counts as such a version.
TEST_F(ProgressFileTest, OtherOrNullVersionKeepsOnlyTheRecords) {
    for (const char* member : {R"("LevelDataVersion":"1.0.0",)", R"("LevelDataVersion":null,)",
                               R"("LevelDataVersion":"3.0.1",)"}) {
        SCOPED_TRACE(member);
        WriteText(FileOfVersion(member));
        // The earlier turns of the loop have loaded a file already, so the new text needs a
        // reload.
        LevelDataCollection& ldc = Reload();
        ExpectOldRecord(ldc);
        EXPECT_EQ(ldc.LevelDataVersion, "3.0.0");
        EXPECT_FALSE(ldc.hasUnlockedBonus(GameCharacter::SKYWYN, 1));
        EXPECT_FALSE(ldc.hasUnlockedBonus(GameCharacter::SWIFTAIL, 2));
        EXPECT_TRUE(ldc.LastLevelPlayed.empty());
        EXPECT_TRUE(ldc.CollectedPowerUp.empty());
        EXPECT_TRUE(ldc.GameCompleteDisplayed.empty());
        // An unfamiliar version is not damage, so no copy is made.
        EXPECT_FALSE(HasBackup());
    }
}

// Leaving the version out differs from setting it to null: here the members are read as the
// current layout and nothing is dropped.
TEST_F(ProgressFileTest, FileWithoutVersionReadsAsCurrent) {
    WriteText(FileOfVersion(""));
    LevelDataCollection& ldc = DataManager::LDC();
    ExpectOldRecord(ldc);
    EXPECT_EQ(ldc.LevelDataVersion, "3.0.0");
    // The flag comes from index 2 of the array in the file, which conversion from version 2.0.0
    // ignores.
    EXPECT_TRUE(ldc.hasUnlockedBonus(GameCharacter::SWIFTAIL, 2));
    EXPECT_TRUE(ldc.ChapterTwoBonusUnlocked.contains(GameCharacter::SKYWYN));
    EXPECT_TRUE(ldc.hasAdvertisedBonusLevel(GameCharacter::GRAPPO));
    EXPECT_EQ(*ldc.LastLevelPlayed.find(GameCharacter::SWIFTAIL), ",level8w,,");
    EXPECT_TRUE(ldc.HasCollectedPickUp(Collectables::SHIELD));
    // The absent array keeps the new collection's four maps.
    EXPECT_EQ(ldc.ChapterBonusAdvertised.size(), 4u);
    EXPECT_FALSE(HasBackup());
}

// A lone null is treated as a new start: the file is replaced without a copy. Empty text, in the
// table below, counts as damaged instead.
TEST_F(ProgressFileTest, NullDocumentCountsAsNoFile) {
    WriteText("null");
    EXPECT_TRUE(DataManager::LDC().LevelData.empty());
    EXPECT_EQ(FileText(), NEW_FILE);
    EXPECT_FALSE(HasBackup());
}

// One damaged text with what must survive it. The check is left null where the surviving keys say
// enough.
struct DamagedCase {
    const char* name;
    std::string text;
    std::vector<std::string> survivors; // record keys, in order
    std::function<void(const LevelDataCollection&)> check;
};

// Cuts a current-version file at half its length, so the text ends in the middle of the JSON.
std::string Truncated() {
    std::string whole = FileOfVersion(R"("LevelDataVersion":"3.0.0",)");
    return whole.substr(0, whole.size() / 2);
}

// Each row must be reported as damaged and copied. Damage is contained as far as possible: a bad
// value costs its own field or entry, not its neighbours, while text that is not a JSON object
// leaves nothing to recover.
const DamagedCase DAMAGED[] = {
    // cut inside its one record: the record is kept with what it holds before the cut
    {"truncated", Truncated(), {"level8w"},
     [](const LevelDataCollection& ldc) { EXPECT_EQ(ldc.FindLevelData("level8w")->ID, "level8w"); }},
    {"empty", "", {}, nullptr},
    {"not_utf8", "{\"LevelDataVersion\":\"3.0.0\",\"LevelData\":{\"\xff\xfe\":{}}}", {}, nullptr},
    {"not_an_object", R"([{"ID":"level1w"}])", {}, nullptr},
    {"wrong_types",
     R"({"LevelData":{"level1w":{"ID":"level1w","Complete":"yes","StarRating":2,"LevelScore":3.5,)"
     R"("LevelScoreLast":99999999999,"StarRatingLast":-1},"level2w":7},"ChapterBonusUnlocked":{"SKYWYN":true},)"
     R"("GameCompleteDisplayed":[true],"LastLevelPlayed":{"SKYWYN":5,"GRAPPO":"level3p,,,"}})",
     {"level1w"},
     [](const LevelDataCollection& ldc) {
         // A value of the wrong type falls back to the field's default: "yes" is no boolean, 3.5
         // no integer, and 99999999999 does not fit a 32-bit int. -1 is an integer and is kept, as
         // no range is enforced. The entry "level2w" is a number, not a record, and is dropped.
         const LevelData& record = *ldc.FindLevelData("level1w");
         EXPECT_FALSE(record.Complete);
         EXPECT_EQ(record.StarRating, 2);
         EXPECT_EQ(record.LevelScore, 0);
         EXPECT_EQ(record.LevelScoreLast, 0);
         EXPECT_EQ(record.StarRatingLast, -1);
         // An object where the array was expected leaves the four maps of a new collection.
         EXPECT_EQ(ldc.ChapterBonusUnlocked.size(), 4u);
         EXPECT_FALSE(ldc.LastLevelPlayed.contains(GameCharacter::SKYWYN));
         EXPECT_EQ(*ldc.LastLevelPlayed.find(GameCharacter::GRAPPO), "level3p,,,");
     }},
    {"null_members",
     R"({"LevelDataVersion":"3.0.0","LevelData":null,"ChapterBonusUnlocked":null,"LastLevelPlayed":null,)"
     R"("CollectedPowerUp":{"SHIELD":null,"MAGNET":true}})",
     {},
     [](const LevelDataCollection& ldc) {
         // A null member keeps its default, so the chapter array still has its four maps.
         EXPECT_EQ(ldc.ChapterBonusUnlocked.size(), 4u);
         // A null flag counts as not collected, and the flag after it is still read.
         EXPECT_FALSE(ldc.HasCollectedPickUp(Collectables::SHIELD));
         EXPECT_TRUE(ldc.HasCollectedPickUp(Collectables::MAGNET));
     }},
    {"short_arrays",
     R"({"LevelData":{"level9k":{"ID":"level9k","Complete":true}},"ChapterBonusUnlocked":[{},{"GRAPPO":true}],)"
     R"("ChapterBonusAdvertised":[null]})",
     {"level9k"},
     [](const LevelDataCollection& ldc) {
         // Arrays of two elements and of one null are both filled up to four maps, so code may
         // index chapters 0 to 3.
         EXPECT_EQ(ldc.ChapterBonusUnlocked.size(), 4u);
         EXPECT_EQ(ldc.ChapterBonusAdvertised.size(), 4u);
         EXPECT_TRUE(ldc.hasUnlockedBonus(GameCharacter::GRAPPO, 1));
         EXPECT_FALSE(ldc.hasUnlockedBonus(GameCharacter::GRAPPO, 3));
     }},
    {"empty_id",
     R"({"LevelData":{"level2k":{"ID":"","Complete":true},"level3k":{"Complete":true},"":{"ID":"","Complete":true}}})",
     {"level2k", "level3k"},
     [](const LevelDataCollection& ldc) {
         EXPECT_EQ(ldc.FindLevelData("level2k")->ID, "level2k");
         // This record has no ID member in the file and takes the key it was stored under.
         EXPECT_EQ(ldc.FindLevelData("level3k")->ID, "level3k");
         EXPECT_TRUE(ldc.FindLevelData("level2k")->Complete);
     }},
    {"unknown_keys",
     R"({"LastLevelPlayed":{"WOLF":"level1w","SKYWYN":",level8k,,"},"CollectedPowerUp":{"shield":true,"COIN":true}})",
     {},
     [](const LevelDataCollection& ldc) {
         // WOLF is no hero and is dropped. Names are matched by exact case, so "shield" is dropped
         // too while COIN is kept.
         EXPECT_EQ(ldc.LastLevelPlayed.size(), 1u);
         EXPECT_EQ(*ldc.LastLevelPlayed.find(GameCharacter::SKYWYN), ",level8k,,");
         EXPECT_TRUE(ldc.HasCollectedPickUp(Collectables::COIN));
         EXPECT_EQ(ldc.CollectedPowerUp.size(), 1u);
     }},
    {"version_not_a_string", std::string(R"({"LevelDataVersion":3,)") + OLD_FILE_TAIL, {"level8w"},
     [](const LevelDataCollection& ldc) {
         // A number as version is reported as damage and then treated like an unfamiliar version.
         EXPECT_EQ(ldc.LevelDataVersion, "3.0.0");
         EXPECT_TRUE(ldc.LastLevelPlayed.empty()); // converted: only the records
     }},
};

class DamagedFileTest : public ProgressFileTest, public ::testing::WithParamInterface<DamagedCase> {};

// Follows one damaged file through the whole repair: report, copy, recovery, replacement and a
// clean second load.
TEST_P(DamagedFileTest, KeepsABackupAndGoesOnWithWhatCanBeRead) {
    const DamagedCase& c = GetParam();
    WriteText(c.text);
    engine::LogCapture log;
    LevelDataCollection& ldc = DataManager::LDC();
    EXPECT_TRUE(log.Contains("The progress file " + FilePath().string() + " is damaged"));
    EXPECT_TRUE(log.Contains("kept a copy as " + FilePath().string() + ".bad"));
    // The copy must hold the original text byte for byte, including text that is not valid UTF-8.
    EXPECT_EQ(engine::ReadFile(FilePath().string() + ".bad"), c.text);

    std::vector<std::string> keys;
    // Collected in the order of the map, since the comparison below checks the order as well.
    for (const auto& [key, record] : ldc.LevelData) keys.push_back(key);
    EXPECT_EQ(keys, c.survivors);
    if (c.check) c.check(ldc);

    // The damaged file was replaced by what was recovered, which now reads cleanly.
    std::string replaced = FileText();
    EXPECT_EQ(replaced, ProgressFormat::Write(ldc));
    EXPECT_TRUE(ProgressFormat::Read(replaced).problems.empty());
    // The report of the first load is still in the log and would make the check after the reload
    // fail.
    log.Clear();
    Reload();
    EXPECT_FALSE(log.Contains("is damaged"));
    // A second copy would mean that the repaired file was itself taken for damaged.
    EXPECT_FALSE(HasBackup(".bad1"));
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, "level1w", 0); // play goes on
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(DAMAGED),
                         [](const auto& info) { return std::string(info.param.name); });

// The second damaged file must get a new name, leaving the first copy with its own text.
TEST_F(ProgressFileTest, LaterDamageKeepsEarlierBackups) {
    WriteText("{");
    DataManager::LDC();
    WriteText("[]");
    Reload();
    EXPECT_EQ(engine::ReadFile(FilePath().string() + ".bad"), "{");
    EXPECT_EQ(engine::ReadFile(FilePath().string() + ".bad1"), "[]");
}

// A save killed at any point leaves the previous file or the next one, never a torn one.
TEST_F(ProgressFileTest, KillDuringSaveNeverLeavesAFileThatFailsToLoad) {
    // Loaded before the fork, so each child starts with its own copy of the loaded data; its
    // changes reach the parent only through the file.
    DataManager::LDC();
    std::vector<std::string> ids;
    for (GameCharacter hero : {GameCharacter::SWIFTAIL, GameCharacter::SKYWYN, GameCharacter::GRAPPO}) {
        for (const GameLevel& level : _catalogue.GetCharacterLevels(hero)) ids.push_back(level.ID);
    }
    for (int round = 0; round < 24; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this loop until it is killed. If it has to stop by itself it uses
        // _exit, which skips the cleanup that belongs to the parent's test run.
        if (child == 0) {
            ::close(pipeFds[0]);
            for (size_t i = 0;; ++i) {
                std::shared_ptr<LevelData> record = DataManager::loadLevelData(ids[i % ids.size()]);
                record->LevelScore += 25;
                DataManager::saveLevelData(*record);
                // The byte is sent after the save has returned, so each byte read by the parent
                // stands for one finished save.
                char saved = 1;
                if (::write(pipeFds[1], &saved, 1) != 1) ::_exit(1);
            }
        }
        ::close(pipeFds[1]);
        // Let the writer finish a few saves, then kill it inside a later one.
        char saved = 0;
        // Waits for 1 to 7 saves depending on the round: round 0 waits for one, round 6 for seven,
        // round 7 for one again. This varies how much has been written when the kill comes.
        for (int n = 0; n < 1 + round % 7; ++n) {
            // A dead child ends the loop instead of blocking it: with the parent's own write end
            // closed, read reports the end of the pipe.
            if (::read(pipeFds[0], &saved, 1) != 1) break;
        }
        ::kill(child, SIGKILL);
        // The child is reaped before the file is read, so nothing can still be writing to it.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);

        // Read directly and not through DataManager, which would repair a torn file and hide the
        // failure.
        std::optional<std::string> text = engine::ReadFile(FilePath());
        ASSERT_TRUE(text) << "round " << round;
        ProgressFormat::ReadResult result = ProgressFormat::Read(*text);
        ASSERT_TRUE(result.hasCollection);
        // The first problem is read only when the assertion fails, so front() is not called on an
        // empty list.
        ASSERT_TRUE(result.problems.empty()) << "round " << round << ": " << result.problems.front();
    }
    engine::LogCapture log;
    // At the end the file also has to load the normal way, with records in it and no report of
    // damage.
    EXPECT_FALSE(Reload().LevelData.empty());
    EXPECT_FALSE(log.Contains("is damaged"));
}

} // namespace
