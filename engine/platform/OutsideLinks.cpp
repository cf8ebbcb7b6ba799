/*
 * Checks addresses before they leave the app and passes accepted ones on. OpenOutsideLink puts an
 * address through IsOutsideLinkAllowed and then gives it to the opener that Platform holds, so a
 * replaced opener sits behind the same check. SdlUrlOpener does no checking of its own.
 * IsPlaceholderAddress answers a separate question and is not consulted when a link is opened.
 */
#include "engine/platform/OutsideLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <cctype>

namespace engine::platform {
namespace {

// Only `text` is lowered, so `prefix` must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("Could not open outside link " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool IsOutsideLinkAllowed(std::string_view url) {
    // Control characters (CR/LF among them) are never part of an address; a longer address
    // than browsers and the system opener take cannot be opened.
    if (url.size() > MAX_OUTSIDE_LINK_BYTES) return false;
    // Read as unsigned, so UTF-8 bytes from 0x80 up pass; as negative chars they would count as
    // below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

bool IsPlaceholderAddress(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return true;
    std::string_view rest = url.substr(scheme + 3);
    if (const auto at = rest.find_first_of("/?#"); at != std::string_view::npos) rest = rest.substr(0, at);
    if (const auto user = rest.rfind('@'); user != std::string_view::npos) rest = rest.substr(user + 1);
    // A bracketed IPv6 host has colons of its own and is left whole.
    if (const auto port = rest.rfind(':'); port != std::string_view::npos && rest.find(']') == std::string_view::npos)
        rest = rest.substr(0, port);
    std::string host;
    for (char c : rest) host += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!host.empty() && host.back() == '.') host.pop_back();
    if (host.empty()) return true;
    auto is = [&](std::string_view name) {
        return host == name || (host.size() > name.size() && host.compare(host.size() - name.size(), name.size(), name) == 0 &&
                                host[host.size() - name.size() - 1] == '.');
    };
    return is("example") || is("example.org") || is("example.com") || is("example.net") || is("invalid");
}

bool OpenOutsideLink(const std::string& url) {
    if (!IsOutsideLinkAllowed(url)) {
        const std::string shown = url.size() > 200 ? url.substr(0, 200) + "..." : url;
        std::string printable;
        for (unsigned char c : shown) printable += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
        Log::Warning("Outside link refused (only http and https addresses of at most " +
                     std::to_string(MAX_OUTSIDE_LINK_BYTES) + " bytes without control characters): " +
                     printable);
        return false;
    }
    return Platform::Urls().Open(url);
}

} // namespace engine::platform
