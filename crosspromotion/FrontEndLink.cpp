/*
 * Installs the front end's Setup callback, which turns a platform name into the enumeration value,
 * configures the tool manager with it and relays the manager's open and close events to the link.
 */
#include "crosspromotion/FrontEndLink.h"

#include "crosspromotion/CrossPromotionalToolManager.h"
#include "engine/core/Log.h"
#include "frontend/CrossPromotionLink.h"

namespace Orvex::CrossPromotion {
namespace {

// The match is exact, so "google" in lower case also ends in the iOS fallback.
PromotionalToolPlatform PlatformByName(const std::string& name) {
    if (name == "iOS") return PromotionalToolPlatform::iOS;
    if (name == "Google") return PromotionalToolPlatform::Google;
    if (name == "Amazon") return PromotionalToolPlatform::Amazon;
    engine::Log::Warning("Unknown cross-promotion platform \"" + name + "\"; using iOS");
    return PromotionalToolPlatform::iOS;
}

} // namespace

void ConnectFrontEndLink() {
    CrossPromotionLink::Setup = [](const std::string& platform, const std::string& moreAppsText,
                                   const std::string& parentsGateText) {
        CrossPromotionalToolManager* tool = CrossPromotionalToolManager::Instance();
        if (!tool) return;
        tool->Setup(PlatformByName(platform), moreAppsText, parentsGateText);
        // One manager serves the whole run; forward its page events once.
        static engine::Ref<CrossPromotionalToolManager> forwarded;
        // Setup can run again with new values; without this check every further call would add
        // another pair of handlers, and one opening would raise the link's event twice.
        if (forwarded == tool) return;
        forwarded = tool;
        tool->PromoToolOpened.Add([] { CrossPromotionLink::PromoToolOpened.Raise(); });
        tool->PromoToolClosed.Add([] { CrossPromotionLink::PromoToolClosed.Raise(); });
    };
}

} // namespace Orvex::CrossPromotion
