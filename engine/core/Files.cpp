#include "engine/core/Files.h"

#include "engine/core/Log.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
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

namespace {

thread_local int t_frameDepth = 0;
std::atomic<std::uint64_t> g_writesInFrames{0};

// The folder's entry for the new name is durable only once the folder itself is synced.
void SyncFolder(const fs::path& file) {
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool FrameIo::InFrame() { return t_frameDepth > 0; }
std::uint64_t FrameIo::WritesInFrames() { return g_writesInFrames.load(); }
FrameIo::Scope::Scope() : was_(t_frameDepth > 0) { ++t_frameDepth; }
FrameIo::Scope::~Scope() { --t_frameDepth; }

bool WriteFileAtomic(const fs::path& path, std::string_view data) {
    if (FrameIo::InFrame()) g_writesInFrames.fetch_add(1);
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
        return false;
    }
    SyncFolder(path);
    return true;
}

namespace {

class Writer {
public:
    ~Writer() {
        {
            std::unique_lock lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Post(fs::path path, std::string text) {
        {
            std::unique_lock lock(mutex_);
            pending_[std::move(path)] = std::move(text);
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    void Flush() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return pending_.empty() && !busy_; });
    }

    std::size_t Pending() {
        std::unique_lock lock(mutex_);
        return pending_.size() + (busy_ ? 1 : 0);
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            if (pending_.empty()) return;  // stopping with nothing left
            auto node = pending_.extract(pending_.begin());
            busy_ = true;
            lock.unlock();
            WriteFileAtomic(node.key(), node.mapped());
            lock.lock();
            busy_ = false;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::map<fs::path, std::string> pending_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

} // namespace

void BackgroundFileWriter::Post(fs::path path, std::string text) { TheWriter().Post(std::move(path), std::move(text)); }
void BackgroundFileWriter::Flush() { TheWriter().Flush(); }
std::size_t BackgroundFileWriter::Pending() { return TheWriter().Pending(); }

} // namespace engine
