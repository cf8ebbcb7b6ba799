/*
 * Decides whether a request is taken, from its Host, Origin and token. RefusalOf reads the headers
 * through HeaderOf, applies IsLoopbackHost to both the bind address and the Host header, and
 * returns the first reason that applies. The Host check counts only when bound to loopback and the
 * token check only when not; the Origin check counts in both cases.
 */
#include "debugserver/RequestGuard.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Brackenfold::DebugServer::RequestGuard {
namespace {

// Names are compared without regard to case. A missing header and an empty one both give "".
std::string HeaderOf(const engine::platform::HttpRequestIn& in, const char* name) {
    for (const auto& [key, value] : in.headers) {
        if (key.size() != std::strlen(name)) continue;
        bool same = true;
        for (std::size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return value;
    }
    return {};
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool IsLoopbackHost(const std::string& hostHeader) {
    std::string host = Lower(hostHeader);
    if (host.rfind("[", 0) == 0) {
        const auto close = host.find(']');
        if (close == std::string::npos) return false;
        // After the bracket may come nothing, or a colon and digits: "[::1]:80" passes, "[::1]x"
        // does not.
        const std::string rest = host.substr(close + 1);
        if (!rest.empty() && (rest[0] != ':' || rest.find_first_not_of("0123456789", 1) != std::string::npos)) return false;
        return host.substr(0, close + 1) == "[::1]";
    }
    if (const auto colon = host.find(':'); colon != std::string::npos) {
        if (host.find_first_not_of("0123456789", colon + 1) != std::string::npos) return false;
        host.resize(colon);
    }
    if (host == "localhost") return true;
    // 127.0.0.0/8, written as four plain numbers.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    std::size_t at = 0;
    while (at <= host.size()) {
        const auto dot = std::min(host.find('.', at), host.size());
        const std::string part = host.substr(at, dot - at);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        at = dot + 1;
    }
    return parts == 4;
}

std::string RefusalOf(const engine::platform::HttpRequestIn& in, const std::string& BindAddress,
                      const std::string& AccessToken, bool staticFile) {
    const std::string host = HeaderOf(in, "Host");
    const bool loopbackBound = IsLoopbackHost(BindAddress);
    // A page that resolves its own name to this machine (DNS rebinding) still sends its name.
    if (loopbackBound && !IsLoopbackHost(host)) return "Host \"" + host + "\" is not a loopback name";
    const std::string origin = HeaderOf(in, "Origin");
    // The port takes part in the comparison, and the scheme has to be http.
    if (!origin.empty() && Lower(origin) != "http://" + Lower(host)) return "Origin \"" + origin + "\" is foreign";
    if (!loopbackBound && !staticFile) {
        std::string token = HeaderOf(in, "X-Debug-Token");
        if (token.empty())
            if (auto it = in.query.find("token"); it != in.query.end()) token = it->second;
        // An empty AccessToken refuses these requests outright instead of matching a token that
        // was not sent.
        if (AccessToken.empty() || token != AccessToken) return "no valid token";
    }
    return {};
}

} // namespace Brackenfold::DebugServer::RequestGuard
