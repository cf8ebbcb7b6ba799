#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/HttpListener.h"

namespace Brackenfold::DebugServer {

// Writers of the debug server's answers. Each sets status 200 "OK".
struct ResponseExtension {
    using Response = engine::platform::HttpResponseOut;

    // An empty text writes no body and leaves the content type alone.
    static void WriteString(Response& response, const std::string& text, const std::string& contentType);
    // The caller sets the content type.
    static void WriteBytes(Response& response, std::string bytes);
    // False (nothing written) when the file cannot be read.
    static bool WriteFile(Response& response, const std::filesystem::path& path, const std::string& contentType,
                          bool download);
};

} // namespace Brackenfold::DebugServer
