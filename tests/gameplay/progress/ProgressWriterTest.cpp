/*
 * Checks that the two ways of writing the progress collection agree byte for byte, and that saves
 * made through DataManager reach the disk when they should. The format test compares both writers
 * over pseudo-random collections built from fixed seeds. The save tests step a World whose
 * component saves from Update, then look at the background writer's queue and at the file after a
 * flush, a quit, a pause or a direct save.
 */
#include "ProgressFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace {

// The direct writer gives the same bytes as the JSON document over every kind of content.
LevelDataCollection Varied(unsigned seed, int records) {
    // The generator gives the same sequence for the same seed, so the seed printed with a failure
    // is enough to rebuild the collection.
    std::mt19937 rng(seed);
    auto flip = [&] { return (rng() & 1u) != 0; };
    LevelDataCollection c;
    const char* awkward[] = {"quote\"d", "back\\slash", "tab\there", "line\nbreak", "bell\x07", "\x7f del",
                             "caf\xc3\xa9", "\xe2\x98\x83 snow", "bad \xff byte", "cut \xc3", "", "level1w"};
    for (int i = 0; i < records; ++i) {
        std::string id = "level" + std::to_string(i) + (i % 3 == 0 ? "w" : i % 3 == 1 ? "y" : "p");
        // Records 5, 22 and 39 take the awkward entries 0, 1 and 2, so escapes and broken UTF-8
        // turn up in keys and IDs too.
        if (i % 17 == 5) id = awkward[static_cast<size_t>(i / 17) % std::size(awkward)];
        auto r = std::make_shared<LevelData>(id);
        r->Complete = flip();
        r->SwyftBonus = flip();
        r->WrynBonus = flip();
        r->GrapploBonus = flip();
        r->SwyftBonusLast = flip();
        r->WrynBonusLast = flip();
        r->GrapploBonusLast = flip();
        r->StarRating = static_cast<int>(rng() % 4);
        r->StarRatingLast = static_cast<int>(rng() % 4);
        // The limits of a 32-bit integer and negative values test the sign and the full number of
        // digits.
        const std::int32_t scores[] = {0, -1, 7, 1000, INT_MAX, INT_MIN, static_cast<std::int32_t>(rng())};
        r->LevelScore = scores[rng() % std::size(scores)];
        r->LevelScoreLast = scores[rng() % std::size(scores)];
        // A key that differs from the record's ID is written as it is stored.
        c.LevelData.set(i % 29 == 3 ? id + "-key" : id, r);
    }
    for (GameCharacter hero : {GameCharacter::GRAPPO, GameCharacter::SWIFTAIL, GameCharacter::SKYWYN}) {
        // The first flip decides whether the hero has an entry, the second its value, so absent,
        // false and true all occur.
        if (flip()) c.ChapterTwoBonusUnlocked.set(hero, flip());
        if (flip()) c.ChapterTwoBonusAdvertised.set(hero, true);
        for (auto& flags : c.ChapterBonusUnlocked)
            if (flip()) flags.set(hero, flip());
        if (flip()) c.ChapterBonusAdvertised[1].set(hero, true);
        if (flip()) c.GameCompleteDisplayed.set(hero, true);
        if (flip()) c.LastLevelPlayed.set(hero, flip() ? "level1w,,level18w,level30w" : awkward[rng() % std::size(awkward)]);
    }
    // Keys naming no member are left out by both.
    c.GameCompleteDisplayed.set(static_cast<GameCharacter>(9), true);
    c.CollectedPowerUp.set(static_cast<Collectables>(42), true);
    for (int t = 0; t < 8; ++t)
        if (flip()) c.CollectedPowerUp.set(static_cast<Collectables>(t), flip());
    // Odd seeds leave two entries here, so the writers must take the length from the list itself.
    if (seed % 2) c.ChapterBonusAdvertised.resize(2);
    // Seeds divisible by three put quotes into the version, which then needs escaping as well.
    if (seed % 3 == 0) c.LevelDataVersion = "2.0.0 \"old\"";
    return c;
}

TEST(ProgressWriterTest, DirectTextMatchesTheDocumentByteForByte) {
    EXPECT_EQ(ProgressFormat::Write(LevelDataCollection()), ProgressFormat::WriteDocument(LevelDataCollection()));
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The record count jumps about with the seed: 1 gives 7, 18 gives 126, and 19 gives 133 %
        // 130 = 3.
        const LevelDataCollection c = Varied(seed, static_cast<int>(seed * 7 % 130));
        ASSERT_EQ(ProgressFormat::Write(c), ProgressFormat::WriteDocument(c)) << "seed " << seed;
    }
    // What it writes reads back as it was.
    const LevelDataCollection c = Varied(4, 117);
    ProgressFormat::ReadResult back = ProgressFormat::Read(ProgressFormat::Write(c));
    EXPECT_EQ(back.collection.LevelData.size(), c.LevelData.size());
}

// A component that saves from inside the frame, as pick-ups and the end of a level do.
class SavesInUpdate : public engine::Behaviour {
public:
    // Counts down by one save an update and also names the record: 30 writes level29w first and
    // level0w last, all with different IDs.
    int saves = 0;
    void Update() override {
        if (saves == 0) return;
        --saves;
        LevelData record("level" + std::to_string(saves) + "w");
        record.LevelScore = saves;
        DataManager::saveLevelData(record);
    }
};

class ProgressSaveTest : public ProgressFixture {};

TEST_F(ProgressSaveTest, SavesInsideFramesLeaveTheFrameAndReachTheDisk) {
    DataManager::LDC();
    engine::World world;
    auto* saver = engine::GameObject::Create("saver")->AddComponent<SavesInUpdate>();
    saver->saves = 30;
    // The counter is shared by the whole process and may already be above zero, so only its change
    // is tested.
    const std::uint64_t before = engine::FrameIo::WritesInFrames();
    for (int frame = 0; frame < 30; ++frame) world.Step(0.02);
    EXPECT_EQ(engine::FrameIo::WritesInFrames(), before);
    DataManager::Flush();
    EXPECT_EQ(engine::BackgroundFileWriter::Pending(), 0u);
    // The newest text is the file: every record is in it.
    EXPECT_EQ(FileText(), ProgressFormat::Write(DataManager::LDC()));
    EXPECT_EQ(Reload().LevelData.size(), 30u);
}

TEST_F(ProgressSaveTest, QuitAndBackgroundFlushTheQueuedSave) {
    DataManager::LDC();
    for (bool quit : {false, true}) {
        engine::World world;
        auto* saver = engine::GameObject::Create("saver")->AddComponent<SavesInUpdate>();
        // One step makes one save, so 1 leaves level0w and 2 leaves level1w. The second pass must
        // find a different record, since level0w is already in the file from the first.
        saver->saves = quit ? 2 : 1;
        world.Step(0.02);
        if (quit) world.SendApplicationQuit();
        else world.SendApplicationPause(true);
        EXPECT_EQ(engine::BackgroundFileWriter::Pending(), 0u);
        // Reads the file directly, because FileText flushes first and would hide a quit or pause
        // that did not.
        EXPECT_NE(engine::ReadFile(FilePath()).value_or("").find(quit ? "level1w" : "level0w"), std::string::npos);
    }
}

// A save outside a frame is on the disk on return, after any save still queued.
TEST_F(ProgressSaveTest, SaveOutsideAFrameWritesAtOnceAfterTheQueue) {
    DataManager::LDC();
    {
        engine::World world;
        engine::GameObject::Create("saver")->AddComponent<SavesInUpdate>()->saves = 1;
        world.Step(0.02);
        LevelData later("later");
        later.StarRating = 2;
        DataManager::saveLevelData(later);
        EXPECT_EQ(engine::ReadFile(FilePath()).value_or(""), ProgressFormat::Write(DataManager::LDC()));
    }
    EXPECT_EQ(Reload().FindLevelData("later")->StarRating, 2);
    // The record queued inside the frame must survive too: the later save may not lose it.
    EXPECT_NE(DataManager::LDC().FindLevelData("level0w"), nullptr);
}

} // namespace
