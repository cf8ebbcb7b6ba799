#include "engine/app/StartupMarks.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace engine::app::StartupMarks {
namespace {

int g_fd = -1;

} // namespace

void Open() {
    const char* value = std::getenv("ENGINE_STARTUP_MARKS");
    if (!value) return;
    int fd = -1;
    const char* end = value + std::strlen(value);
    auto [p, ec] = std::from_chars(value, end, fd);
    ::unsetenv("ENGINE_STARTUP_MARKS");
    if (ec != std::errc() || p != end || fd < 0) return;
    // Only a socket: a number naming the process's own files (its output, say) is ignored,
    // so a mark never writes into them nor closes them.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return;
    if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return;
    g_fd = fd;
}

void Mark(const char* name) {
    if (g_fd < 0) return;
    timespec cpu{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    char line[96];
    const std::size_t nameLength = std::strlen(name);
    if (nameLength > 48) return;
    std::memcpy(line, name, nameLength);
    char* p = line + nameLength;
    *p++ = ' ';
    const long long micros = static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
    p = std::to_chars(p, line + sizeof line - 1, micros).ptr;
    *p++ = '\n';
    // A socket, so a reader that has gone away costs an error here rather than a SIGPIPE.
    if (::send(g_fd, line, static_cast<std::size_t>(p - line), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) Close();
}

void Close() {
    if (g_fd < 0) return;
    ::close(g_fd);
    g_fd = -1;
}

} // namespace engine::app::StartupMarks
