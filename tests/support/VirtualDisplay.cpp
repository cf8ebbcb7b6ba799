/*
 * Starts a private Xvfb server and points DISPLAY at it for as long as the object lives. Start
 * tries display numbers in turn, waits for the server's socket, and records the pid and the old
 * DISPLAY only on success. The destructor relies on that: with no pid recorded it touches neither
 * process nor environment.
 */
#include "support/VirtualDisplay.h"

#include "support/Process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testsupport {
namespace fs = std::filesystem;

bool VirtualDisplay::Start() {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) return false;
    // The process id spreads the first guess over 90 to 289, so test programs running together
    // seldom try the same number: pid 1234 starts at 124. The search gives up after 399.
    for (int n = 90 + int(getpid() % 200); n < 400; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        if (fs::exists(lock) || fs::exists(socket)) continue;
        const std::string display = ":" + std::to_string(n);
        std::vector<std::string> args{xvfb, display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        const pid_t pid = Spawn(args);
        if (pid < 0) return false;
        // Ready once its socket is there; a server that ends at once lost the number to another.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        bool up = false, ended = false;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            if (fs::exists(socket)) {
                up = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // waitpid has already reaped this server, so the next number can be tried at once.
        if (ended) continue;
        if (!up) {
            // Still running after ten seconds without a socket: it is killed and reaped here, as
            // the destructor won't know of it.
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return false;
        }
        pid_ = pid;
        name_ = display;
        const char* old = std::getenv("DISPLAY");
        hadDisplay_ = old != nullptr;
        // Copied before setenv, which may invalidate the pointer from getenv.
        oldDisplay_ = old ? old : "";
        setenv("DISPLAY", display.c_str(), 1);
        return true;
    }
    return false;
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits for the server to end before DISPLAY goes back to its earlier state, set or unset.
    waitpid(pid_, nullptr, 0);
    if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
}

} // namespace testsupport
