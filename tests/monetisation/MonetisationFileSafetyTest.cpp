// The monetisation files are never lost: every damaged copy is kept under its own name, a
// mended file keeps its original, and a save killed half-way leaves a readable file.
#include "MonetisationFixture.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace mmtest {
namespace {

TEST_F(MonetisationTest, EachDamagedFileKeepsItsOwnBackup) {
    for (int i = 0; i < 12; ++i) {
        WriteFile(ConfigPath(), "{ damaged " + std::to_string(i));
        WriteFile(SettingsPath(), "[" + std::to_string(i));
        engine::LogCapture log;
        Start();
        const std::string suffix = i == 0 ? ".bak" : ".bak" + std::to_string(i);
        EXPECT_TRUE(log.Contains("kept as config.json" + suffix)) << i;
        EXPECT_TRUE(manager->IsReady());
    }
    for (int i = 0; i < 12; ++i) {
        const std::string suffix = i == 0 ? ".bak" : ".bak" + std::to_string(i);
        EXPECT_EQ(engine::ReadFile(ConfigPath().string() + suffix), "{ damaged " + std::to_string(i));
        EXPECT_EQ(engine::ReadFile(SettingsPath().string() + suffix), "[" + std::to_string(i));
    }
}

// A view counter of 1e308 is mended, but only after the file as it was is kept aside.
TEST_F(MonetisationTest, AMendedFileKeepsItsOriginal) {
    ConfiguredTrigger t;
    t.guid = "g1";
    WriteConfig({t});
    const std::string original =
        R"({"TestGroup":0,"Frequencies":[{"TriggerGUID":"g1","TimesViewed":1e308}],"DateTimeOfLastChecked":"05/03/2026 14:00:00"})";
    WriteFile(SettingsPath(), original);
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("had values of the wrong type; the original is kept as settings.json.bak"));
    EXPECT_EQ(engine::ReadFile(SettingsPath().string() + ".bak"), original);
    EXPECT_EQ(Settings()["Frequencies"][0]["TimesViewed"], 0);
    // A clean file is not copied again.
    manager.reset();
    log.Clear();
    Start();
    EXPECT_FALSE(log.Contains("wrong type"));
    EXPECT_FALSE(fs::exists(SettingsPath().string() + ".bak1"));
}

// Triggers shown again and again, their counters saved each time, while being killed.
TEST_F(MonetisationTest, KillDuringSaveLeavesReadableFiles) {
    ConfiguredTrigger t;
    t.guid = "g1";
    WriteConfig({t});
    for (int round = 0; round < 12; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Start();
            for (;;) {
                clock->Advance(1);
                manager->EventTrigger("LevelStart", "", [](bool) {});
                char saved = 1;
                if (::write(fds[1], &saved, 1) != 1) ::_exit(1);
            }
        }
        ::close(fds[1]);
        char saved = 0;
        for (int n = 0; n < 1 + round % 6; ++n)
            if (::read(fds[0], &saved, 1) != 1) break;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(fds[0]);
        for (const fs::path& file : {ConfigPath(), SettingsPath()}) {
            auto text = engine::ReadFile(file);
            ASSERT_TRUE(text) << file << " round " << round;
            EXPECT_TRUE(json::parse(*text, nullptr, false).is_object()) << file << " round " << round;
        }
    }
    engine::LogCapture log;
    Start();
    EXPECT_FALSE(log.Contains("cannot be read"));
    EXPECT_FALSE(fs::exists(ConfigPath().string() + ".bak"));
}

} // namespace
} // namespace mmtest
