#pragma once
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

// Whole-file read; nullopt (no log) when the file cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes through a temporary file in the same folder, flushed and renamed over the
// target, so a crash mid-write leaves the old file or the new one, never a torn one.
// Creates missing parent folders. Logs and returns false on failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data);

} // namespace engine
