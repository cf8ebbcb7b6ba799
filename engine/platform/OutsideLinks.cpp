#include "engine/platform/OutsideLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <cctype>

namespace engine::platform {
namespace {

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
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    }
    return false;
}

bool OpenOutsideLink(const std::string& url) {
    if (!IsOutsideLinkAllowed(url)) {
        Log::Warning("Outside link refused (only http and https may open): " + url);
        return false;
    }
    return Platform::Urls().Open(url);
}

} // namespace engine::platform
