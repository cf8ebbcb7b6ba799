#pragma once
#include <string>

namespace Orvex::CrossPromotion {

enum class PromotionalToolPlatform { iOS = 0, Google = 1, Amazon = 2 };

// The name in lower case ("ios", "google", "amazon"): the page's "platform" query value.
// Empty for a value outside the enumeration.
std::string PlatformQueryName(PromotionalToolPlatform platform);

} // namespace Orvex::CrossPromotion
