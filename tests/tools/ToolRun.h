#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/TempFolder.h"

namespace tooltest {

// Runs a content tool of this build with the given arguments (no shell); returns its exit code.
inline int RunTool(const std::string& tool, const std::vector<std::string>& args) {
    const std::string path = std::string(GAME_BINARY_DIR) + "/" + tool;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One run of a tool into a fresh output folder; `args` receives the folder and returns the
// tool's arguments. A second run into another folder is made only when a test asks for it
// (the determinism check), so the other tests pay for one run.
struct ToolRuns {
    using MakeArgs = std::function<std::vector<std::string>(const std::string&)>;
    ToolRuns(std::string toolName, MakeArgs makeArgs)
        : tool(std::move(toolName)), args(std::move(makeArgs)), firstCode(RunTool(tool, args(first.Path().string()))) {}

    int RunSecond() { return RunTool(tool, args(second.Path().string())); }

    std::string tool;
    MakeArgs args;
    TempFolder first;
    TempFolder second;
    int firstCode;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Every regular file under `root`, as paths relative to it, sorted.
inline std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), root));
    std::sort(files.begin(), files.end());
    return files;
}

// Both trees hold the same files with the same bytes.
inline void ExpectSameTrees(const std::filesystem::path& a, const std::filesystem::path& b) {
    const auto filesA = ListFiles(a);
    ASSERT_EQ(filesA, ListFiles(b));
    ASSERT_FALSE(filesA.empty());
    for (const auto& file : filesA) EXPECT_TRUE(ReadAll(a / file) == ReadAll(b / file)) << file;
}

} // namespace tooltest
