/*
 * Sorts the page's raw messages into links, two fixed commands and ignored text, and supplies the
 * string helpers for links, query values and paths. The functions share no state and build new
 * strings from their input. ParseMessage only strips the markers from a link; adding a scheme and
 * decoding are left to NormaliseLink, a separate call.
 */
#include "crosspromotion/PromoPageText.h"

#include <cctype>

namespace Orvex::CrossPromotion::PromoPageText {
namespace {

// `marker` must not be empty: an empty one is found at every position and erases nothing, so the
// loop would not end.
void RemoveAll(std::string& text, std::string_view marker) {
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.erase(at, marker.size());
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool HasControlCharacters(std::string_view text) {
    // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and count as
    // below 0x20.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

PageMessage ParseMessage(std::string_view message) {
    PageMessage out;
    if (message.size() > kMaxMessageBytes) {
        out.reason = "longer than " + std::to_string(kMaxMessageBytes) + " bytes";
        return out;
    }
    if (HasControlCharacters(message)) {
        out.reason = "holds control characters";
        return out;
    }
    if (message.find(HANDLE_LINK) != std::string_view::npos) {
        std::string link(message);
        RemoveAll(link, HANDLE_LINK);
        // An empty string gives npos as well, so this one test covers both nothing and nothing but
        // spaces.
        if (link.find_first_not_of(' ') == std::string::npos) {
            out.reason = "a link message without an address";
            return out;
        }
        out.kind = PageMessage::Kind::Link;
        out.link = std::move(link);
        return out;
    }
    if (message == BACK_PRESSED_MSG) out.kind = PageMessage::Kind::BackPressed;
    else if (message == PAGE_LOADED_MSG) out.kind = PageMessage::Kind::PageLoaded;
    else out.reason = "unknown message";
    return out;
}

std::string NormaliseLink(std::string link) {
    std::string decoded = UrlDecode(link);
    bool hasScheme = false;
    for (std::string_view scheme : {"http://", "https://", "market://", "amzn://"})
        hasScheme = hasScheme || link.find(scheme) != std::string::npos || decoded.find(scheme) != std::string::npos;
    if (!hasScheme) decoded = "http://" + decoded;
    return decoded;
}

std::string EscapeQueryValue(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned keeps the isalnum call defined and both hex indexes within 0 to 15. The two UTF-8
    // bytes C3 A9 come out as "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%41" gives 4 * 16 + 1 = 65, the letter A. The decoded byte is not scanned
                // again, so "%2541" ends as "%41".
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string EscapeSpaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ') out += "%20";
        else out.push_back(c);
    }
    return out;
}

std::string JoinPath(std::string_view base, std::string_view relative) {
    std::string out(base);
    // An empty base also gets the slash, which makes the result start with "/". `relative` is
    // appended as it is and should not begin with a slash itself.
    if (out.empty() || out.back() != '/') out.push_back('/');
    out += relative;
    return out;
}

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    std::size_t start = 0;
    // The "<=" allows one more round after a trailing slash: for "css/" the start reaches 4, the
    // size, and the empty last segment is refused. For "css/a.css" the start jumps to 10, past the
    // size of 9, and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace Orvex::CrossPromotion::PromoPageText
