/*
 * Finds programs on PATH and starts them without a shell, with a chosen environment and chosen
 * descriptors. Spawn builds the environment and argument arrays first, then a list of file actions
 * which the child carries out in order before the program runs. It doesn't wait: the caller owns
 * the returned pid and must reap it.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string_view>
#include <unistd.h>

extern char** environ;

namespace testsupport {
namespace fs = std::filesystem;

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    // The bound includes the end of the string so that a trailing empty entry counts: "/bin:"
    // gives "/bin" and then "", which stands for the current folder.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

pid_t Spawn(const std::vector<std::string>& args, const SpawnSetup& setup) {
    if (args.empty()) return -1;
    std::vector<std::string> env;
    if (setup.inherit) {
        const auto overridden = [&setup](std::string_view entry) {
            // The name keeps its equals sign, so "PATH=" can't match "PATHEXT=".
            const std::string_view name = entry.substr(0, entry.find('=') + 1);
            for (const std::string& e : setup.env)
                if (std::string_view(e).substr(0, e.find('=') + 1) == name) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!overridden(*e)) env.emplace_back(*e);
    }
    env.insert(env.end(), setup.env.begin(), setup.env.end());
    // These arrays only point into args and env, so neither may change until posix_spawn has
    // returned.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const char* out = setup.output.empty() ? "/dev/null" : setup.output.c_str();
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // This must follow the opening of standard output, because it copies whatever that descriptor
    // is by then.
    if (setup.errors.empty())
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, setup.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int keep = STDERR_FILENO;
    if (setup.descriptor3 >= 0) {
        posix_spawn_file_actions_adddup2(&files, setup.descriptor3, 3);
        keep = 3;
    }
    // Closes everything from 3 up, or from 4 up when descriptor 3 was handed over.
    posix_spawn_file_actions_addclosefrom_np(&files, keep + 1);
    pid_t pid = -1;
    // posix_spawn doesn't search PATH, so a bare program name must go through FindProgram first.
    // It returns an error number, with 0 for success.
    const int failed = posix_spawn(&pid, args[0].c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

} // namespace testsupport
