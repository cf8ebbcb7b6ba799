// --screenshot: scripts read the exit code to know whether the picture is there.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/platform/TempFolder.h"
#include "support/Process.h"

namespace {
namespace fs = std::filesystem;

struct ShotCase {
    const char* name;
    const char* file;  // inside the test's folder
    int exitCode;
};
// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class ScreenshotFlag : public ::testing::TestWithParam<ShotCase> {};

// Runs the real game for three frames as a child process, then compares its exit code with what is
// on disk.
TEST_P(ScreenshotFlag, ExitCodeSaysWhetherThePictureWasWritten) {
    TempFolder dir;
    const fs::path shot = dir.Path() / GetParam().file;
    const pid_t pid = testsupport::Spawn({std::string(GAME_BINARY_DIR) + "/game", "--headless", "--frames", "3",
                                          "--data-dir", (dir.Path() / "data").string(), "--screenshot", shot.string()});
    ASSERT_GT(pid, 0);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit code means something only if the process ended by itself, so a death by signal must
    // stop the test first.
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), GetParam().exitCode);
    std::ifstream in(shot, std::ios::binary);
    char signature[4] = {};
    in.read(signature, 4);
    // A missing file or one under four bytes fails the read and gives an empty string. Otherwise
    // the four bytes must be the start of the PNG signature.
    EXPECT_EQ(std::string(signature, in ? 4 : 0), GetParam().exitCode == 0 ? "\x89PNG" : "");
}

INSTANTIATE_TEST_SUITE_P(Files, ScreenshotFlag,
                         ::testing::Values(ShotCase{"Writable", "shot.png", 0},
                                           ShotCase{"FolderMissing", "no-such-folder/shot.png", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
