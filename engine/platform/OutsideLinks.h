#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::platform {

// Hands an address to the operating system's handler for outside links.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the handler accepted the address.
    virtual bool Open(const std::string& url) = 0;
};

// SDL_OpenURL: the system's default browser, started without a shell.
class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

inline constexpr std::size_t MAX_OUTSIDE_LINK_BYTES = 8192;

// Only absolute http and https addresses (scheme in any case) may leave the app, of at most
// MAX_OUTSIDE_LINK_BYTES, without control characters.
bool IsOutsideLinkAllowed(std::string_view url);

// True for an address that names no real server: empty, no host, or a host under the
// reserved placeholder names ("example", "*.example", "example.org/.com/.net" and their
// subdomains, "*.invalid"). Nothing is requested from such an address.
bool IsPlaceholderAddress(std::string_view url);

// Opens `url` through Platform::Urls() when it is allowed; otherwise logs the refusal and
// returns false. This is the one way game code opens outside links.
bool OpenOutsideLink(const std::string& url);

} // namespace engine::platform
