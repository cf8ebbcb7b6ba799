// Reads that never block or run away, copies kept under fresh names, and the temporary
// files of interrupted saves.
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {
namespace fs = std::filesystem;

TEST(ReadFile, OnlyRegularFilesOfBoundedSize) {
    Log::SetEcho(false);
    TempFolder dir;
    const fs::path fifo = dir.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path zero = dir.Path() / "zero";
    fs::create_symlink("/dev/zero", zero);
    const fs::path big = dir.Path() / "big";
    std::ofstream(big) << std::string(4096, 'x');
    LogCapture log;
    EXPECT_FALSE(ReadFile(fifo));      // would block for a writer
    EXPECT_FALSE(ReadFile(zero));      // would read until memory runs out
    EXPECT_FALSE(ReadFile(dir.Path()));
    EXPECT_TRUE(log.Contains("is not a regular file"));
    EXPECT_FALSE(ReadFile(big, 4095));
    EXPECT_TRUE(log.Contains("is too large"));
    EXPECT_EQ(ReadFile(big, 4096)->size(), 4096u);
    log.Clear();
    EXPECT_FALSE(ReadFile(dir.Path() / "missing"));
    EXPECT_FALSE(log.Contains("missing"));   // a missing file is no fault
}

TEST(SaveFileAtomic, InsideAFrameTheWriterThreadSavesAndReadsSeeTheNewText) {
    Log::SetEcho(false);
    TempFolder dir;
    const fs::path file = dir.Path() / "sub" / "saved.json";
    const std::uint64_t before = FrameIo::WritesInFrames();
    {
        FrameIo::Scope frame;
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(SaveFileAtomic(file, "text " + std::to_string(i)));
        // Read back at once, still inside the frame: never an older text than the last save.
        EXPECT_EQ(ReadFile(file), "text 4");
        EXPECT_TRUE(SaveFileAtomic(file, "text 5"));
    }
    EXPECT_EQ(FrameIo::WritesInFrames(), before);
    // Outside a frame the save is on the disk when it returns, after the one still waiting.
    EXPECT_TRUE(SaveFileAtomic(dir.Path() / "other.json", "now"));
    EXPECT_EQ(BackgroundFileWriter::Pending(), 0u);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "text 5");
    EXPECT_EQ(ReadFile(dir.Path() / "other.json"), "now");
}

// A line log written from frames (the analytics stand-in's): the frame never touches the disk,
// the lines keep their order, and a read or a quit's flush sees every one.
TEST(AppendFile, InsideAFrameTheWriterThreadAppendsInOrder) {
    Log::SetEcho(false);
    TempFolder dir;
    const fs::path file = dir.Path() / "sub" / "events.jsonl";
    const std::uint64_t before = FrameIo::WritesInFrames();
    EXPECT_TRUE(AppendFile(file, "a\n"));
    {
        FrameIo::Scope frame;
        for (int i = 0; i < 50; ++i) EXPECT_TRUE(AppendFile(file, std::to_string(i) + "\n"));
    }
    EXPECT_EQ(FrameIo::WritesInFrames(), before);
    EXPECT_TRUE(AppendFile(file, "z\n"));   // outside a frame: after those still waiting
    std::string expected = "a\n";
    for (int i = 0; i < 50; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(ReadFile(file), expected + "z\n");
    {
        FrameIo::Scope frame;
        EXPECT_TRUE(AppendFile(file, "late\n"));
    }
    BackgroundFileWriter::Flush();
    EXPECT_EQ(BackgroundFileWriter::Pending(), 0u);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected + "z\nlate\n");
    // A folder where the file should be: logged, reported, nothing thrown.
    LogCapture log;
    EXPECT_FALSE(AppendFile(dir.Path(), "x\n"));
    EXPECT_TRUE(log.Contains("Could not append"));
}

TEST(KeepCopyAside, NeverReusesAName) {
    Log::SetEcho(false);
    TempFolder dir;
    const fs::path file = dir.Path() / "data.json";
    for (int i = 0; i < 14; ++i) {
        auto kept = KeepCopyAside(file, "copy " + std::to_string(i), ".bad");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->filename().string(), i == 0 ? "data.json.bad" : "data.json.bad" + std::to_string(i));
    }
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(ReadFile(file.string() + ".bad" + (i ? std::to_string(i) : "")), "copy " + std::to_string(i));
    for (int i = 0; i < 3; ++i) {
        std::ofstream(file) << "moved " << i;
        auto moved = MoveAside(file, ".bak");
        ASSERT_TRUE(moved);
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(ReadFile(file.string() + ".bak"), "moved 0");
    EXPECT_EQ(ReadFile(file.string() + ".bak2"), "moved 2");
}

// Temporary files of writers that no longer run go; one of a running writer stays.
TEST(RemoveLeftoverTempFiles, RemovesOnlyThoseOfEndedWriters) {
    Log::SetEcho(false);
    TempFolder dir;
    pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    fs::create_directories(dir.Path() / "BF" / "MM");
    const fs::path gone1 = dir.Path() / ("leveldatacollection.json.tmp" + std::to_string(ended));
    const fs::path gone2 = dir.Path() / "BF" / "MM" / ("config.json.tmp" + std::to_string(ended));
    const fs::path mine = dir.Path() / ("preferences.json.tmp" + std::to_string(::getpid()));
    const fs::path other = dir.Path() / "notes.tmpx";
    for (const fs::path& p : {gone1, gone2, mine, other}) std::ofstream(p) << "x";
    EXPECT_EQ(RemoveLeftoverTempFiles(dir.Path()), 2);
    EXPECT_FALSE(fs::exists(gone1));
    EXPECT_FALSE(fs::exists(gone2));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(other));
}

TEST(ParseJson, DeepNestingIsRefusedNotOverflowed) {
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    EXPECT_TRUE(ParseJson(deep).is_discarded());
    EXPECT_TRUE(ParseOrderedJson(std::string(50000, '{')).is_discarded());
    const std::string fine = std::string(MAX_JSON_DEPTH, '[') + std::string(MAX_JSON_DEPTH, ']');
    EXPECT_FALSE(ParseJson(fine).is_discarded());
    // Brackets inside strings do not count.
    EXPECT_FALSE(ParseJson("[\"" + std::string(1000, '[') + "\\\"\"]").is_discarded());
}

TEST(ClampJsonNumbers, HugeNumbersComeBackInRange) {
    auto doc = ParseJson(R"({"a":1e308,"b":[-1e308,-2147483648,5],"c":{"d":18446744073709551615,"e":0.5}})");
    EXPECT_EQ(ClampJsonNumbers(doc), 4);
    EXPECT_EQ(doc["a"].get<double>(), MAX_SCENE_NUMBER);
    EXPECT_EQ(doc["b"][0].get<double>(), -MAX_SCENE_NUMBER);
    EXPECT_EQ(doc["b"][1].get<double>(), -MAX_SCENE_NUMBER);
    EXPECT_EQ(doc["b"][2].get<int>(), 5);
    EXPECT_EQ(doc["c"]["d"].get<double>(), MAX_SCENE_NUMBER);
    EXPECT_EQ(doc["c"]["e"].get<double>(), 0.5);
}

// A preferences file that exists but cannot be read is never written over.
TEST(PreferencesSafety, AnUnreadableFileIsNotSavedOver) {
    Log::SetEcho(false);
    TempFolder dir;
    const fs::path file = dir.Path() / "preferences.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    LogCapture log;
    platform::Preferences prefs(file);
    EXPECT_TRUE(log.Contains("not saved over it"));
    prefs.SetInt("language", 3);
    EXPECT_EQ(prefs.GetInt("language"), 3);   // kept for this run
    EXPECT_FALSE(prefs.Save());
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Preferences written again and again while being killed: never torn, never lost.
TEST(PreferencesSafety, KillDuringSaveLeavesAReadableFile) {
    Log::SetEcho(false);
    TempFolder dir;
    const fs::path file = dir.Path() / "preferences.json";
    platform::Preferences(file).SetInt("round", 0);
    for (int round = 1; round <= 12; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            platform::Preferences prefs(file);
            for (int i = 0;; ++i) {
                prefs.SetString("padding", std::string(static_cast<size_t>(2000 + i % 500), 'p'));
                prefs.SetInt("round", round);
                char saved = 1;
                if (::write(fds[1], &saved, 1) != 1) ::_exit(1);
            }
        }
        ::close(fds[1]);
        char saved = 0;
        for (int n = 0; n < 1 + round % 5; ++n)
            if (::read(fds[0], &saved, 1) != 1) break;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
        LogCapture log;
        platform::Preferences reread(file);
        EXPECT_FALSE(log.Contains("kept as")) << "round " << round;
        EXPECT_EQ(reread.GetInt("round"), round);
    }
    RemoveLeftoverTempFiles(dir.Path());   // what the killed writers left
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

} // namespace
} // namespace engine
