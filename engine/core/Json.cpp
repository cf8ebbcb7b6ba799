/*
 * Turns JSON text into documents without throwing, and limits the numbers in a document already
 * parsed. Both parse functions scan the raw text with JsonDepthWithin first, so text nested too
 * deeply is answered with a discarded value before the parser builds anything. ClampJsonNumbers is
 * a separate step that edits the caller's document in place.
 */
#include "engine/core/Json.h"

#include <cstdint>
#include <vector>

namespace engine {

bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and let brackets in the rest of it be counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" reaches depth 2 and passes, while the third bracket of
            // "[[[" stops the scan.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

nlohmann::json ParseJson(std::string_view text) {
    if (!JsonDepthWithin(text)) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
}

nlohmann::ordered_json ParseOrderedJson(std::string_view text) {
    if (!JsonDepthWithin(text)) return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
}

int ClampJsonNumbers(nlohmann::json& doc, double limit) {
    int clamped = 0;
    // An explicit stack: depth is bounded at parse, but this costs nothing.
    std::vector<nlohmann::json*> todo{&doc};
    while (!todo.empty()) {
        nlohmann::json* j = todo.back();
        todo.pop_back();
        if (j->is_structured()) {
            // These pointers stay valid because only leaf values are overwritten; no container is
            // resized during the walk.
            for (auto& child : *j) todo.push_back(&child);
        } else if (j->is_number_float()) {
            const double v = j->get<double>();
            // The negated form also catches NaN, which fails both comparisons and is replaced by
            // +limit.
            if (!(v >= -limit && v <= limit)) {
                *j = v < 0 ? -limit : limit;
                ++clamped;
            }
        } else if (j->is_number_unsigned()) {
            // Must come before the is_number_integer branch, which accepts unsigned values too and
            // would read those above the int64 range as negative.
            if (static_cast<double>(j->get<std::uint64_t>()) > limit) {
                *j = static_cast<std::int64_t>(limit);
                ++clamped;
            }
        } else if (j->is_number_integer()) {
            const auto v = j->get<std::int64_t>();
            if (static_cast<double>(v) > limit || static_cast<double>(v) < -limit) {
                *j = static_cast<std::int64_t>(v < 0 ? -limit : limit);
                ++clamped;
            }
        }
    }
    return clamped;
}

} // namespace engine
