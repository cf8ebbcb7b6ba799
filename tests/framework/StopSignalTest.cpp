// Ctrl-C, a kill or its terminal closing stops a running game the way closing its window does:
// it quits through its quit notifications and leaves with its files written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/platform/TempFolder.h"
#include "support/Process.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits up to `limit` for `done`.
template <class F>
bool Within(std::chrono::seconds limit, F done) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, AHeadlessGameQuitsAndWritesItsFiles) {
    TempFolder dir;
    const fs::path data = dir.Path() / "data", events = data / "analytics.jsonl";
    // a run that would last for hours on its own
    const pid_t pid = testsupport::Spawn(
        {std::string(GAME_BINARY_DIR) + "/game", "--headless", "--frames", "100000000", "--data-dir", data.string()});
    ASSERT_GT(pid, 0);
    // on the landing screen its music plays, so the sound device is open; what a release
    // build tells is in its analytics file, as it logs nothing
    const bool landed = Within(60s, [&] { return ReadAll(events).find("\"Screen\":\"Landing\"") != std::string::npos; });
    ::kill(pid, GetParam());
    int status = -1;
    const bool ended = Within(20s, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
    if (!ended) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(landed) << "the landing screen never came";
    ASSERT_TRUE(ended) << "the game went on after signal " << GetParam();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_NE(ReadAll(events).find("\"Application_Quit\":\"Landing\""), std::string::npos) << "no quit notification";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
