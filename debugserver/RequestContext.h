#pragma once
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/HttpListener.h"

namespace Brackenfold::DebugServer {

// One request on its way through the routes. Lives on the listener thread that received it;
// `match` points into `path`, so it is neither copied nor moved.
class RequestContext {
public:
    RequestContext(const engine::platform::HttpRequestIn& request, engine::platform::HttpResponseOut& response);
    RequestContext(const RequestContext&) = delete;
    RequestContext& operator=(const RequestContext&) = delete;

    const engine::platform::HttpRequestIn& Request() const { return request_; }
    engine::platform::HttpResponseOut& Response() { return response_; }
    // The query value (already decoded once by the listener); nullopt when absent.
    std::optional<std::string> Query(const std::string& key) const;

    std::smatch match;
    bool pass = false;
    std::string path;      // decoded absolute path; "/" reads as "/index.html"
    int currentRoute = 0;  // the next route to try

private:
    const engine::platform::HttpRequestIn& request_;
    engine::platform::HttpResponseOut& response_;
};

// Thrown by a route for a malformed request: answered 400 with the reason logged.
class BadRequest : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes %XX escapes; an incomplete or non-hex escape stays as it is.
std::string UnescapeDataString(const std::string& text);

// Pieces between every `separator` (n separators give n + 1 pieces, empty ones included).
std::vector<std::string> SplitAt(const std::string& text, char separator);

} // namespace Brackenfold::DebugServer
