/*
 * Fills in successful answers from text, raw bytes or a file's contents, the last optionally as a
 * named download.
 */
#include "debugserver/ResponseExtension.h"

#include "engine/core/Files.h"

namespace Brackenfold::DebugServer {

void ResponseExtension::WriteString(Response& response, const std::string& text, const std::string& contentType) {
    response.status = 200;
    // Only the status has been set by now, so a body written earlier stays.
    if (text.empty()) return;
    response.contentType = contentType;
    response.body = text;
}

void ResponseExtension::WriteBytes(Response& response, std::string bytes) {
    response.status = 200;
    response.body = std::move(bytes);
}

bool ResponseExtension::WriteFile(Response& response, const std::filesystem::path& path, const std::string& contentType,
                                  bool download) {
    // The whole file is read before the response is touched, so a failed read leaves it unchanged
    // for the caller.
    auto bytes = engine::ReadFile(path);
    if (!bytes) return false;
    response.status = 200;
    response.contentType = contentType;
    if (download) response.headers.emplace("Content-disposition", "attachment; filename=" + path.filename().string());
    response.body = std::move(*bytes);
    return true;
}

} // namespace Brackenfold::DebugServer
