#pragma once
#include "monetisation/MonetisationConfig.h"
#include "monetisation/MonetisationSettings.h"

#include <optional>
#include <string>
#include <string_view>

namespace Orvex::MonetisationManager {

// Reading: keys in any order; a missing key keeps the field's default, an unknown key is
// ignored, a null string reads as "". A value of the wrong type keeps the default and is
// logged with `context` (the file) and counted in `repairs` when given. nullopt when the
// text is not a JSON object at all (or is nested too deeply).
std::optional<MonetisationConfig> ParseMonetisationConfig(std::string_view text, std::string_view context,
                                                          int* repairs = nullptr);
std::optional<MonetisationSettings> ParseMonetisationSettings(std::string_view text, std::string_view context,
                                                              int* repairs = nullptr);

// Writing: compact, one line, every field in declaration order.
std::string ToJson(const MonetisationConfig& config);
std::string ToJson(const MonetisationSettings& settings);

} // namespace Orvex::MonetisationManager
