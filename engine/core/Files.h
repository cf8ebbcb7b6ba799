#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folders the app reads and writes. Set once at start-up (App, tests).
class Paths final {
public:
    // Root of the built assets: scenes/, Resources/, StreamingAssets/, ProjectSettings.json.
    static const std::filesystem::path& AssetsDir();
    static void SetAssetsDir(std::filesystem::path dir);

    // The shipped, read-only data folder (assets/StreamingAssets).
    static std::filesystem::path StreamingAssetsDir();

    // The persistent data folder: $XDG_DATA_HOME/<app>/ unless overridden; created on first use.
    static const std::filesystem::path& PersistentDataDir();
    static void SetPersistentDataDir(std::filesystem::path dir);
    static void SetAppName(std::string name);
};

// The most ReadFile takes by default; data files of this app are far smaller.
inline constexpr std::size_t MAX_READ_BYTES = 64u * 1024 * 1024;

// Whole-file read; nullopt when the file cannot be read (no log when it is missing or
// unreadable). Only regular files are read, never more than `maxBytes`: a pipe, a device
// or an oversized file gives nullopt with a log line, so a read never blocks or runs
// until memory is gone.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxBytes = MAX_READ_BYTES);

// Writes `data` under the first free name made of `path` and `suffix`, then `suffix`,
// `separator` and 1, 2, ... with no end, never over a file that is already there, and
// answers the name; nullopt (logged) when nothing could be written.
std::optional<std::filesystem::path> KeepCopyAside(const std::filesystem::path& path, std::string_view data,
                                                   std::string_view suffix, std::string_view separator = "");
// Moves `path` to such a fresh name; nullopt (logged) when it could not.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string_view suffix,
                                               std::string_view separator = "");

// Removes the temporary files of interrupted atomic writes in `dir` (and its
// subfolders): those whose writing process no longer runs. Answers how many went.
int RemoveLeftoverTempFiles(const std::filesystem::path& dir);

// Writes through a temporary file in the same folder, flushed and renamed over the
// target, so a crash mid-write leaves the old file or the new one, never a torn one.
// The folder is synced after the rename, so the new name itself survives a power cut.
// Creates missing parent folders. Logs and returns false on failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

// Frames never wait on the disk: World::Step marks its thread as inside a frame while it
// runs, and every WriteFileAtomic made there is counted (tests check the count stays 0).
class FrameIo final {
public:
    static bool InFrame();
    static std::uint64_t WritesInFrames();
    // Marks the calling thread as running a frame until the scope ends (nests).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool was_;
    };
};

// One writer thread for files saved while frames run. A file's newest text replaces any
// text of it still waiting, so a burst of saves costs one write; each is a WriteFileAtomic.
class BackgroundFileWriter final {
public:
    static void Post(std::filesystem::path path, std::string text);
    // Text to add at the end of a file (a log of lines); appends to one file keep their order.
    static void PostAppend(std::filesystem::path path, std::string text);
    // Returns once every text posted so far is on the disk (or failed, logged).
    static void Flush();
    // Texts posted and not yet written.
    static std::size_t Pending();
    // Returns once no text of `path` waits or is being written (at once when none is).
    // ReadFile calls it, so a file read back is never older than its last save.
    static void WaitFor(const std::filesystem::path& path);
};

// A save that keeps frames off the disk: inside a frame the text goes to the writer thread
// (true, a failure logged there); outside one, any texts waiting are written first and then
// this one, at once (false, logged, on failure). Either way a WriteFileAtomic.
bool SaveFileAtomic(const std::filesystem::path& path, std::string text);

// Adds text at the end of a file (made with its folders when missing). Inside a frame it goes
// to the writer thread (true, a failure logged there); outside one, after the file's waiting
// appends, at once (false, logged, on failure). Appends are not atomic: a line log can take a
// torn last line, never a lost earlier one.
bool AppendFile(const std::filesystem::path& path, std::string text);

} // namespace engine
