#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Orvex::MonetisationManager {

// A trigger's type, named by its EventID. The value 1 is not used.
enum class MonetisationType : int { None = 0, Advert = 2 };

// An advert trigger's format, named by its SubEventID; also the "AdTypeID" analytics value.
enum class AdvertType : int { Reward = 0, Interstitial = 1 };

const char* MonetisationTypeName(MonetisationType type);
const char* AdvertTypeName(AdvertType type);

// Name lookups ignoring case; an unknown name gives nullopt.
std::optional<MonetisationType> ParseMonetisationType(std::string_view name);
std::optional<AdvertType> ParseAdvertType(std::string_view name);

// An integer as the platform's lenient parse reads it: surrounding blanks and a leading
// sign allowed, nothing else; out of int range is not an integer.
std::optional<int> ParseDecimalInt(std::string_view text);

} // namespace Orvex::MonetisationManager
