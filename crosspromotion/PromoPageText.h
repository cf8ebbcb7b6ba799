#pragma once
#include <optional>
#include <string>
#include <string_view>

// Text handling between the promotion page and the app: page messages, links handed over
// by the page, and the relative paths of the offline copy.
namespace Orvex::CrossPromotion::PromoPageText {

inline constexpr const char* HANDLE_LINK = "handle-link:";
inline constexpr const char* BACK_PRESSED_MSG = "back-pressed";
inline constexpr const char* PAGE_LOADED_MSG = "page-loaded";

struct PageMessage {
    enum class Kind { Link, BackPressed, PageLoaded, Ignored };
    Kind kind = Kind::Ignored;
    std::string link;     // Link: the message with every "handle-link:" removed
    std::string reason;   // Ignored: why, for the log line
};

// A message holding "handle-link:" anywhere is a link (every marker is removed); otherwise
// exactly "back-pressed" or "page-loaded"; anything else, an empty link, or a message with
// control characters or over kMaxMessageBytes is ignored.
PageMessage ParseMessage(std::string_view message);
inline constexpr std::size_t kMaxMessageBytes = 8192;

// The link as the page hands it over: "http://" put in front when none of "http://",
// "https://", "market://" and "amzn://" occurs in it (before or after decoding, so an
// escaped scheme such as "%68ttp://" is not doubled), then percent escapes decoded.
std::string NormaliseLink(std::string link);

// Percent escapes decoded byte for byte (so UTF-8 sequences come out whole); "+" is kept;
// a malformed escape is kept as it is.
std::string UrlDecode(std::string_view text);

// True when the text holds a control character (below 0x20, or 0x7f).
bool HasControlCharacters(std::string_view text);

// Every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") as a percent
// escape: a value placed in a query string.
std::string EscapeQueryValue(std::string_view text);

// Every space as "%20".
std::string EscapeSpaces(std::string_view text);

// `base` and `relative` joined with exactly one "/" between them (none added when `base`
// already ends with one).
std::string JoinPath(std::string_view base, std::string_view relative);

// True for a relative path that stays below its folder: not empty, not absolute, no
// backslash, drive letter or "." / ".." segment, no empty segment.
bool IsSafeRelativePath(std::string_view path);

} // namespace Orvex::CrossPromotion::PromoPageText
