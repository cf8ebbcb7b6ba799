/*
 * Keeps the app's folder settings, reads whole files, sets copies aside, and saves or appends text
 * on the calling thread or on one background writer thread. SaveFileAtomic and AppendFile choose
 * by a per-thread frame depth: above zero the text is queued and the call returns, at zero the
 * caller waits for queued work and then writes itself. ReadFile also waits for queued text of its
 * path, so a read follows the saves posted before it. The writer thread ends up in the same
 * WriteFileAtomic and AppendNow as direct calls. Its queues are guarded by one mutex, while the
 * folder settings have no lock and belong to start-up.
 */
#include "engine/core/Files.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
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

// A function-local static is built on the first call, so code running during static initialisation
// can already use it.
PathState& State() {
    static PathState s;
    return s;
}

// An empty variable counts as unset. With no XDG_DATA_HOME and HOME=/home/u the result is
// /home/u/.local/share/brackenfold; with neither set it falls back to the system's temporary
// folder.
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
    // The default is worked out once and kept, so a later SetAppName no longer changes the folder.
    // Setting an empty path brings the default back on the next call.
    if (s.persistent.empty()) s.persistent = DefaultPersistentDir();
    std::error_code ec;
    // Runs on each call, so a folder removed meanwhile is made again. The error code form keeps a
    // failure from throwing; the path is returned either way.
    fs::create_directories(s.persistent, ec);
    return s.persistent;
}

void Paths::SetPersistentDataDir(fs::path dir) { State().persistent = std::move(dir); }
void Paths::SetAppName(std::string name) { State().appName = std::move(name); }

std::optional<std::string> ReadFile(const fs::path& path, std::size_t maxBytes) {
    // Must come before the open, or the old contents could be read while a newer text still waits.
    // The writer thread must not come here for the path it is writing: it would wait for itself.
    BackgroundFileWriter::WaitFor(path);
    // Non-blocking open: a FIFO in place of a file must not stall the caller.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checks the open descriptor, not the path, so the file tested is the very one read below even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Log::Error(path.string() + " is not a regular file; not read");
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        Log::Error(path.string() + " is too large (" + std::to_string(st.st_size) + " bytes); not read");
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof(chunk));
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before any data arrived; the read is simply tried
            // again.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // Tested before appending, so `out` never exceeds the limit. With maxBytes 100000, a first
        // chunk of 65536 fits, and a second of 40000 would make 105536 and is refused.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            // It grew while being read.
            Log::Error(path.string() + " is too large; not read");
            ok = false;
            break;
        }
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return out;
}

namespace {

// Adds to the file name itself, not as a subfolder. For save.json with suffix ".bak" and separator
// "-", n = 0 gives save.json.bak and n = 2 gives save.json.bak-2.
fs::path NumberedName(const fs::path& path, std::string_view suffix, std::string_view separator, unsigned long n) {
    fs::path name = path;
    name += std::string(suffix) + (n == 0 ? std::string() : std::string(separator) + std::to_string(n));
    return name;
}

// One write may take only part of the data, so it loops until nothing is left. A result of 0
// counts as failure, which prevents an endless loop; empty data succeeds without a write.
bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Accepts the names WriteFileAtomic makes: "a.json.tmp123" yields pid 123. A name that starts with
// its last ".tmp", or has nothing or a non-digit after it, is refused. The limit of nine digits
// keeps std::stol within range, so it cannot throw.
bool IsTempName(const std::string& name, long& pid) {
    const auto at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0 || at + 4 >= name.size()) return false;
    const std::string digits = name.substr(at + 4);
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    pid = std::stol(digits);
    return true;
}

} // namespace

std::optional<fs::path> KeepCopyAside(const fs::path& path, std::string_view data, std::string_view suffix,
                                      std::string_view separator) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    for (unsigned long n = 0;; ++n) {
        const fs::path name = NumberedName(path, suffix, separator, n);
        // O_EXCL: an earlier copy under this name is never written over.
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            Log::Error("Could not keep a copy of " + path.string() + " as " + name.string());
            return std::nullopt;
        }
        // The sync is tried only when every byte was written; the close below happens in either
        // case, so the descriptor is not leaked.
        bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
        if (::close(fd) != 0) ok = false;
        if (!ok) {
            // Drops the partial copy, so that it cannot pass for a good one and its name is free
            // again.
            fs::remove(name, ec);
            Log::Error("Could not keep a copy of " + path.string() + " as " + name.string());
            return std::nullopt;
        }
        return name;
    }
}

std::optional<fs::path> MoveAside(const fs::path& path, std::string_view suffix, std::string_view separator) {
    for (unsigned long n = 0;; ++n) {
        const fs::path name = NumberedName(path, suffix, separator, n);
        // A hard link fails on an existing name, so no earlier copy is replaced.
        if (::link(path.c_str(), name.c_str()) == 0) {
            ::unlink(path.c_str());
            return name;
        }
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == EXDEV || errno == ENOTSUP) {
            // No hard links here: copy, then remove the original.
            std::optional<std::string> text = ReadFile(path);
            // The original is unlinked only after the copy has been written and synced. A file
            // ReadFile refuses, for instance one above its default size limit, stays where it is.
            std::optional<fs::path> copy = text ? KeepCopyAside(path, *text, suffix, separator) : std::nullopt;
            if (copy) ::unlink(path.c_str());
            return copy;
        }
        Log::Error("Could not move " + path.string() + " aside: " + std::strerror(errno));
        return std::nullopt;
    }
}

int RemoveLeftoverTempFiles(const fs::path& dir) {
    std::error_code ec;
    int removed = 0;
    // A missing folder sets `ec` and gives the end iterator, so the loop does not run and the
    // answer is 0.
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        long pid = 0;
        // A pid of 0 must not reach kill below, where it would mean the whole process group; hence
        // the `pid > 0` test there. Signal 0 delivers nothing and only asks whether the process
        // can be signalled.
        if (!IsTempName(it->path().filename().string(), pid)) continue;
        // A temp file of a process that still runs is a write in progress.
        if (pid == ::getpid() || (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0)) continue;
        // Kept apart from `ec`, which the loop condition tests, so one file that cannot be removed
        // does not end the walk.
        std::error_code rm;
        if (fs::remove(it->path(), rm)) ++removed;
    }
    if (removed > 0) Log::Info("Removed " + std::to_string(removed) + " temporary files of interrupted saves");
    return removed;
}

namespace {

// Per thread, so the writer thread stays at 0 while another thread runs a frame, and its writes
// are not counted as writes in frames.
thread_local int t_frameDepth = 0;
std::atomic<std::uint64_t> g_writesInFrames{0};

// The folder's entry for the new name is durable only once the folder itself is synced.
void SyncFolder(const fs::path& file) {
    // A bare file name has no parent part; its folder is the current one.
    fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool FrameIo::InFrame() { return t_frameDepth > 0; }
std::uint64_t FrameIo::WritesInFrames() { return g_writesInFrames.load(); }
// A depth rather than a flag lets scopes nest: two scopes make 2, and leaving the inner one gives
// 1, still inside the frame.
FrameIo::Scope::Scope() : was_(t_frameDepth > 0) { ++t_frameDepth; }
FrameIo::Scope::~Scope() { --t_frameDepth; }

bool WriteFileAtomic(const fs::path& path, std::string_view data) {
    if (FrameIo::InFrame()) g_writesInFrames.fetch_add(1);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    // In the target's own folder, because a rename cannot cross file systems. The pid is what
    // RemoveLeftoverTempFiles reads back. Each write of one path by this process uses the same
    // name, so two such writes must not overlap.
    temp += ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Could not write " + path.string());
        return false;
    }
    const char* p = data.data();
    size_t left = data.size();
    bool ok = true;
    if (!WriteAll(fd, std::string_view(p, left))) ok = false;
    // Has to precede the rename; otherwise a power cut could leave the final name pointing at
    // contents that never reached the disk.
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

// O_APPEND puts each write at the file's current end. There is no temporary file and no sync, and
// a failure part way leaves the bytes already written.
bool AppendNow(const fs::path& path, std::string_view text) {
    if (FrameIo::InFrame()) g_writesInFrames.fetch_add(1);
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, text);
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok) Log::Error("Could not append to " + path.string());
    return ok;
}

// Callers put texts into two maps keyed by path, and one thread takes them out. An entry being
// written is in neither map; busy_ and busyPath_ stand for it, so waiters must check both.
class Writer {
public:
    ~Writer() {
        {
            std::unique_lock lock(mutex_);
            // Set under the lock, so the thread cannot miss it between testing its condition and
            // going to sleep.
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Post(fs::path path, std::string text) {
        {
            std::unique_lock lock(mutex_);
            pending_[std::move(path)] = std::move(text);
            // The thread starts with the first text. Run locks the same mutex, so it proceeds only
            // once this block has released it.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    void PostAppend(fs::path path, std::string text) {
        {
            std::unique_lock lock(mutex_);
            // Joins onto text still waiting: "a\n" and then "b\n" become one append of "a\nb\n".
            appends_[std::move(path)] += text;
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }

    void Flush() {
        std::unique_lock lock(mutex_);
        // Looks at the queues as they are on waking, so texts posted by other threads during the
        // wait are waited for too.
        done_.wait(lock, [&] { return pending_.empty() && appends_.empty() && !busy_; });
    }

    std::size_t Pending() {
        std::unique_lock lock(mutex_);
        // Counts entries, not calls: three saves of one waiting file count as 1, plus 1 for the
        // write in progress.
        return pending_.size() + appends_.size() + (busy_ ? 1 : 0);
    }

    // Paths are compared by their elements, not by the file they lead to: "a.txt" and "./a.txt"
    // differ, so use the spelling that was posted.
    void WaitFor(const fs::path& path) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] {
            return !pending_.count(path) && !appends_.count(path) && !(busy_ && busyPath_ == path);
        });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !pending_.empty() || !appends_.empty(); });
            // stop_ alone does not end the thread; texts still queued at shutdown are written
            // first.
            if (pending_.empty() && appends_.empty()) return;  // stopping with nothing left
            // Whole-file saves go first; appends are taken only when no save waits. Within a map
            // the order is by path, not by time of posting.
            const bool append = pending_.empty();
            // Taking the entry out lets a Post for the same path during the write create a new
            // entry, written in a later round.
            auto node = append ? appends_.extract(appends_.begin()) : pending_.extract(pending_.begin());
            busy_ = true;
            busyPath_ = node.key();
            // The disk work runs unlocked, so a frame that posts meanwhile does not wait for it.
            // busy_ was set before the lock was released, so waiters see no gap.
            lock.unlock();
            if (append) AppendNow(node.key(), node.mapped());
            else WriteFileAtomic(node.key(), node.mapped());
            lock.lock();
            busy_ = false;
            busyPath_.clear();
            // Wakes all waiters, since each may wait for a different path or for everything.
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::map<fs::path, std::string> pending_;
    std::map<fs::path, std::string> appends_;
    fs::path busyPath_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

// Destroyed at normal program exit, where the destructor drains the queues and joins the thread.
Writer& TheWriter() {
    static Writer writer;
    return writer;
}

} // namespace

void BackgroundFileWriter::Post(fs::path path, std::string text) { TheWriter().Post(std::move(path), std::move(text)); }
void BackgroundFileWriter::PostAppend(fs::path path, std::string text) {
    TheWriter().PostAppend(std::move(path), std::move(text));
}
void BackgroundFileWriter::Flush() { TheWriter().Flush(); }
std::size_t BackgroundFileWriter::Pending() { return TheWriter().Pending(); }
void BackgroundFileWriter::WaitFor(const fs::path& path) { TheWriter().WaitFor(path); }

bool SaveFileAtomic(const fs::path& path, std::string text) {
    if (FrameIo::InFrame()) {
        BackgroundFileWriter::Post(path, std::move(text));
        return true;
    }
    // Without this, an older queued text of the same path could land after this one, and both
    // writes would share a temporary name.
    BackgroundFileWriter::Flush();
    return WriteFileAtomic(path, text);
}

bool AppendFile(const fs::path& path, std::string text) {
    if (FrameIo::InFrame()) {
        BackgroundFileWriter::PostAppend(path, std::move(text));
        return true;
    }
    // Waits for this file only, covering a queued save as well as appends, so the new text lands
    // after both.
    BackgroundFileWriter::WaitFor(path);
    return AppendNow(path, text);
}

} // namespace engine
