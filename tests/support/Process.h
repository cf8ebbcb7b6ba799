#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// The program's path from PATH; empty when it is not there.
std::string FindProgram(const std::string& name);

// How a child process starts.
struct SpawnSetup {
    // NAME=value entries: they replace the same names in this process's environment, or, with
    // inherit off, are the whole environment.
    std::vector<std::string> env;
    bool inherit = true;
    std::string output;  // the file for standard output (made anew); empty: /dev/null
    std::string errors;  // the file for standard error (made anew); empty: where output goes
    int descriptor3 = -1;  // given to the child as its descriptor 3
};

// Starts args[0] with the arguments; only the standard streams (and descriptor 3) are passed
// on. Its pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, const SpawnSetup& setup = {});

} // namespace testsupport
