/*
 * Wraps one HTTP request and its response for the route handlers and supplies the text helpers for
 * reading their arguments. The context keeps references, so the request and response must outlive
 * it. The path is its own copy, which lets "/" be replaced before a route is matched.
 */
#include "debugserver/RequestContext.h"

#include <cctype>

namespace Brackenfold::DebugServer {

RequestContext::RequestContext(const engine::platform::HttpRequestIn& request, engine::platform::HttpResponseOut& response)
    : path(request.path == "/" ? "/index.html" : request.path), request_(request), response_(response) {}

std::optional<std::string> RequestContext::Query(const std::string& key) const {
    auto it = request_.query.find(key);
    if (it == request_.query.end()) return std::nullopt;
    return it->second;
}

// Decoded output is not scanned again: "%2C" gives 2 * 16 + 12 = 44, a comma, while "%2541" gives
// "%41".
std::string UnescapeDataString(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// "a,,b" gives "a", "" and "b". Empty text gives one empty piece, so the result always has a first
// element.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

} // namespace Brackenfold::DebugServer
