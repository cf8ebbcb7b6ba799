/*
 * Maps each platform to its query name; the switch has no default, so compilers can warn about an
 * enumerator without a case.
 */
#include "crosspromotion/PromotionalToolPlatform.h"

namespace Orvex::CrossPromotion {

std::string PlatformQueryName(PromotionalToolPlatform platform) {
    switch (platform) {
    case PromotionalToolPlatform::iOS: return "ios";
    case PromotionalToolPlatform::Google: return "google";
    case PromotionalToolPlatform::Amazon: return "amazon";
    }
    return "";
}

} // namespace Orvex::CrossPromotion
