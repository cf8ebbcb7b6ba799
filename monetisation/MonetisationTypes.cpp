/*
 * Converts type names to enum values and back, and reads whole decimal numbers. Parsing ignores
 * case and gives nullopt for unknown text, leaving the fallback to the caller.
 */
#include "monetisation/MonetisationTypes.h"

#include <cctype>
#include <climits>

namespace Orvex::MonetisationManager {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast is needed because std::tolower is undefined for negative values, which a plain
        // char can hold.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

const char* MonetisationTypeName(MonetisationType type) {
    switch (type) {
    case MonetisationType::None: return "None";
    case MonetisationType::Advert: return "Advert";
    }
    // Reached only by a value outside the enumerators.
    return "None";
}

const char* AdvertTypeName(AdvertType type) {
    return type == AdvertType::Reward ? "Reward" : "Interstitial";
}

std::optional<MonetisationType> ParseMonetisationType(std::string_view name) {
    if (EqualsIgnoringCase(name, "None")) return MonetisationType::None;
    if (EqualsIgnoringCase(name, "Advert")) return MonetisationType::Advert;
    return std::nullopt;
}

std::optional<AdvertType> ParseAdvertType(std::string_view name) {
    if (EqualsIgnoringCase(name, "Reward")) return AdvertType::Reward;
    if (EqualsIgnoringCase(name, "Interstitial")) return AdvertType::Interstitial;
    return std::nullopt;
}

// The whole text must be a number, apart from blanks around it and one sign: " +7 " gives 7, while
// "7a", "- 7" and a lone "-" give nullopt.
std::optional<int> ParseDecimalInt(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking at each digit keeps long text from overflowing `value`. The limit is one above
        // INT_MAX so that the digits of INT_MIN get through; without a minus sign the last check
        // rejects them.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace Orvex::MonetisationManager
