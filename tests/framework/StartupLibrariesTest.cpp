// The game process at start-up, up to its first frame, loads no library it has no use for
// yet: sound, bundles, the HTTP server, PNG helpers, web views and HTTP requests come later.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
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

extern char** environ;

namespace {
namespace fs = std::filesystem;

// The names of the shared objects the loader opened for one headless frame of the game.
std::string LoadedForOneFrame(const fs::path& dir) {
    const std::string game = std::string(GAME_BINARY_DIR) + "/game";
    std::vector<std::string> args{game, "--headless", "--frames", "1", "--data-dir", (dir / "data").string()};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("LD_DEBUG=files");
    env.push_back("LD_DEBUG_OUTPUT=" + (dir / "ld").string());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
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
    std::vector<std::string> args{game, "--headless", "--frames", "1", "--data-dir", (dir / "data").string()};
    std::vector<std::string> env{"ENGINE_STARTUP_MARKS=" + value};
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const std::string log = (dir / "log").string();
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, sv[1], 3);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(sv[1]);
    std::string got;
    int status = -1;
    if (spawned == 0) {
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
