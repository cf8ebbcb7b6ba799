/*
 * Maps a requested path to a file under a root folder. ResolveStaticFile first has SafeShape judge
 * the text alone, then resolves links and has Within compare the real locations. Filesystem errors
 * are taken as error codes and give nullopt rather than an exception.
 */
#include "debugserver/StaticFiles.h"

#include "engine/core/Log.h"

namespace Brackenfold::DebugServer {
namespace fs = std::filesystem;
namespace {

bool Refuse(const std::string& relative) {
    engine::Log::Warning("DebugServer: refused the file path \"" + relative + "\"");
    return false;
}

bool SafeShape(const std::string& relative) {
    if (relative.empty()) return false;
    // Joining the root with an absolute path would discard the root.
    if (relative.front() == '/' || relative.find('\\') != std::string::npos || relative.find('\0') != std::string::npos)
        return Refuse(relative);
    for (std::size_t start = 0; start <= relative.size();) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos) end = relative.size();
        // Whole segments are compared: "a/../b" is refused, "a..b" is not.
        if (relative.compare(start, end - start, "..") == 0) return Refuse(relative);
        start = end + 1;
    }
    return true;
}

// True when `inner` is `outer` or lies below it (both canonical).
bool Within(const fs::path& outer, const fs::path& inner) {
    // Goes component by component, so "web2" is not taken to lie below "web".
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i)
        if (i == inner.end() || *o != *i) return false;
    return true;
}

} // namespace

std::optional<fs::path> ResolveStaticFile(const fs::path& root, const std::string& relative) {
    if (!SafeShape(relative)) return std::nullopt;
    std::error_code ec;
    const fs::path candidate = root / relative;
    if (!fs::exists(candidate, ec)) return std::nullopt;
    const fs::path realRoot = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    const fs::path realFile = fs::canonical(candidate, ec);
    if (ec) return std::nullopt;
    if (!Within(realRoot, realFile)) {
        Refuse(relative);
        return std::nullopt;
    }
    if (!fs::is_regular_file(realFile, ec)) return std::nullopt;
    // The unresolved path is returned, so FileHandler takes the extension and download name from
    // the requested name, not from a link's target.
    return candidate;
}

} // namespace Brackenfold::DebugServer
