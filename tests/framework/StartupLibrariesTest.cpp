// The game process at start-up, up to its first frame, loads no library it has no use for
// yet: sound, bundles, the HTTP server, PNG helpers, web views and HTTP requests come later.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/TempFolder.h"
#include "support/Process.h"

namespace {
namespace fs = std::filesystem;

// The names of the shared objects the loader opened for one headless frame of the game.
std::string LoadedForOneFrame(const fs::path& dir) {
    const std::string game = std::string(GAME_BINARY_DIR) + "/game";
    testsupport::SpawnSetup setup;
    setup.env = {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + (dir / "ld").string()};
    const pid_t pid = testsupport::Spawn({game, "--headless", "--frames", "1", "--data-dir", (dir / "data").string()}, setup);
    if (pid < 0) return {};
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(dir / ("ld." + std::to_string(pid)));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StartupLibraries, TheFirstFrameLoadsOnlyWhatItUses) {
    TempFolder dir;
    const std::string loaded = LoadedForOneFrame(dir.Path());
    ASSERT_NE(loaded.find("libSDL2-2.0.so"), std::string::npos) << "no loader log";
    for (const char* name : {"libSDL2_mixer", "libSDL2_image", "libzip", "libcpp-httplib", "libengine_http", "libssl",
                             "libcurl", "libwebkit", "libgtk"})
        EXPECT_EQ(loaded.find(name), std::string::npos) << name << " is loaded at start-up";
}

// One headless frame with ENGINE_STARTUP_MARKS set to `value` and the other end of a socket
// as descriptor 3, its log going to dir/log; what came through the socket, and the exit status.
std::pair<std::string, int> MarksOfOneFrame(const fs::path& dir, const std::string& value) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return {};
    const std::string game = std::string(GAME_BINARY_DIR) + "/game";
    testsupport::SpawnSetup setup;
    setup.env = {"ENGINE_STARTUP_MARKS=" + value};
    setup.errors = (dir / "log").string();
    setup.descriptor3 = sv[1];
    const pid_t pid = testsupport::Spawn({game, "--headless", "--frames", "1", "--data-dir", (dir / "data").string()}, setup);
    close(sv[1]);
    std::string got;
    int status = -1;
    if (pid > 0) {
        char buffer[256];
        for (ssize_t n; (n = read(sv[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
        waitpid(pid, &status, 0);
    }
    close(sv[0]);
    return {got, status};
}

TEST(StartupMarks, SentInOrderOnlyToTheDescriptorNamed) {
    struct Case {
        std::string value;
        std::vector<std::string> names;   // the marks expected, in order
    };
    const Case cases[] = {
        {"3", {"app", "frame"}},
        {"", {}},
        {"3x", {}},
        {"-3", {}},
        {"9", {}},   // not open in the game: no marks, and the game plays on
        {"2", {}},   // its log, not a socket: left alone, the log goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ENGINE_STARTUP_MARKS=" + c.value);
        TempFolder dir;
        const auto [got, status] = MarksOfOneFrame(dir.Path(), c.value);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::istringstream lines(got);
        std::vector<std::string> names;
        double lastCpu = 0;
        for (std::string name; lines >> name;) {
            double cpu = -1;
            lines >> cpu;
            EXPECT_GE(cpu, lastCpu) << name << ": the process CPU time goes down";
            lastCpu = cpu;
            names.push_back(name);
        }
        EXPECT_EQ(names, c.names) << got;
        std::ifstream in(dir.Path() / "log");
        const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(log.find(" - GameServices Ready - "), std::string::npos) << "the log stopped";
    }
}

} // namespace
