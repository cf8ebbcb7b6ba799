#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Brackenfold::DebugServer {

// The file under `root` that a request's relative path names, or nullopt when there is
// none. Paths that would leave the folder (a ".." segment, an absolute path, a backslash, a
// NUL, a link pointing outside) are refused with a log line, and read as missing.
std::optional<std::filesystem::path> ResolveStaticFile(const std::filesystem::path& root, const std::string& relative);

} // namespace Brackenfold::DebugServer
