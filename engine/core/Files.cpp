#include "engine/core/Files.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;
namespace {

struct PathState {
    fs::path assets = "assets";
    fs::path persistent;
    std::string appName = "brackenfold";
};

PathState& State() {
    static PathState s;
    return s;
}

fs::path DefaultPersistentDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    return base / State().appName;
}

} // namespace

const fs::path& Paths::AssetsDir() { return State().assets; }
void Paths::SetAssetsDir(fs::path dir) { State().assets = std::move(dir); }
fs::path Paths::StreamingAssetsDir() { return State().assets / "StreamingAssets"; }

const fs::path& Paths::PersistentDataDir() {
    PathState& s = State();
    if (s.persistent.empty()) s.persistent = DefaultPersistentDir();
    std::error_code ec;
    fs::create_directories(s.persistent, ec);
    return s.persistent;
}

void Paths::SetPersistentDataDir(fs::path dir) { State().persistent = std::move(dir); }
void Paths::SetAppName(std::string name) { State().appName = std::move(name); }

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool WriteFileAtomic(const fs::path& path, std::string_view data) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Could not write " + path.string());
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) { ok = false; break; }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        fs::remove(temp, ec);
        Log::Error("Could not write " + path.string());
    }
    return ok;
}

} // namespace engine
