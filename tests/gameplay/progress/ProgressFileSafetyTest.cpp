// A progress file that cannot be read is never written over; damaged files are kept under
// names never used before, however many there are.
#include "ProgressFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> stillThere;
};

bool IsFifo(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

const UnreadableCase UNREADABLE[] = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, IsFifo},
    {"link_to_dev_zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     [](const fs::path& p) { return fs::is_symlink(p); }},
    {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); },
     [](const fs::path& p) { return fs::is_directory(p / "inside"); }},
};

class UnreadableProgressTest : public ProgressFixture, public ::testing::WithParamInterface<UnreadableCase> {};

// Start-up does not block or run out of memory; play goes on in memory; the file stays.
TEST_P(UnreadableProgressTest, PlaysOnAndNeverWritesOverIt) {
    GetParam().make(FilePath());
    engine::LogCapture log;
    LevelDataCollection& ldc = DataManager::LDC();
    EXPECT_TRUE(ldc.LevelData.empty());
    EXPECT_TRUE(log.Contains("Could not read the progress file"));
    EXPECT_TRUE(log.Contains("not saved over that file"));
    DataManager::setLastLevelPlayed(GameCharacter::SWIFTAIL, "level1w", 0);
    std::shared_ptr<LevelData> record = DataManager::loadLevelData("level1w");
    record->LevelScore = 900;
    DataManager::saveLevelData(*record);
    DataManager::resetSavedData();
    EXPECT_EQ(DataManager::loadLevelData("level1w")->LevelScore, 0);
    EXPECT_TRUE(GetParam().stillThere(FilePath()));
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableProgressTest, ::testing::ValuesIn(UNREADABLE),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the tenth damaged file every copy is still kept, each under its own name.
TEST_F(ProgressFixture, EveryDamagedFileIsKept) {
    for (int i = 0; i < 13; ++i) {
        WriteText("{ damaged " + std::to_string(i));
        engine::LogCapture log;
        Reload();
        const std::string name = FilePath().string() + ".bad" + (i ? std::to_string(i) : "");
        EXPECT_TRUE(log.Contains("kept a copy as " + name)) << i;
    }
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(engine::ReadFile(FilePath().string() + ".bad" + (i ? std::to_string(i) : "")),
                  "{ damaged " + std::to_string(i));
}

// Nesting far past any real file is refused as damaged, without exhausting the stack.
TEST_F(ProgressFixture, DeeplyNestedFileIsKeptAndReplaced) {
    WriteText("{\"LevelData\":" + std::string(50000, '[') + std::string(50000, ']') + "}");
    engine::LogCapture log;
    EXPECT_TRUE(DataManager::LDC().LevelData.empty());
    EXPECT_TRUE(log.Contains("kept a copy as"));
    EXPECT_EQ(engine::ReadFile(FilePath().string() + ".bad")->size(), 100014u);
}

} // namespace
