#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The line protocol between the game and its web-view host process. Each line is a word,
// optionally a space and a payload, and a newline; the payload escapes backslashes and line
// breaks so a line never holds a raw newline. Header-only: the host links no engine code.
//
// Game to host: "init <transparent 0|1> <user agent>", "load <url>", "eval <script>",
// "show", "hide", "place <x> <y> <width> <height>", "clearcookies", "close".
// Host to game: "ready", "message <text>", "loaded <url>", "error <text>", "back" (the back
// key or the window's close button in the page's window).
namespace engine::platform::webviewprotocol {

inline std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

inline std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char n = text[++i];
        out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return out;
}

inline std::string Line(std::string_view word, std::string_view payload = {}) {
    std::string out(word);
    if (!payload.empty()) {
        out += ' ';
        out += Escape(payload);
    }
    out += '\n';
    return out;
}

// A received line (without its newline) as word and unescaped payload.
inline std::pair<std::string, std::string> Split(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, space)), Unescape(line.substr(space + 1))};
}

} // namespace engine::platform::webviewprotocol
