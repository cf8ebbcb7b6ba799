#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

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

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device device;
        _path = std::filesystem::temp_directory_path() / ("tooltest-" + std::to_string(device()));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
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
