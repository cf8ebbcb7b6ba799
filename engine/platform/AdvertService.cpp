/*
 * Gives the advert service's event codes readable names.
 */
#include "engine/platform/AdvertService.h"

namespace engine::platform {

const char* AdEventName(AdEvent event) {
    switch (event) {
    case AdEvent::Loaded: return "Loaded";
    case AdEvent::Empty: return "Empty";
    case AdEvent::FailedToLoad: return "FailedToLoad";
    case AdEvent::AlreadyLoaded: return "AlreadyLoaded";
    case AdEvent::Shown: return "Shown";
    case AdEvent::FailedToShow: return "FailedToShow";
    case AdEvent::Clicked: return "Clicked";
    case AdEvent::Ended: return "Ended";
    case AdEvent::Closed: return "Closed";
    case AdEvent::Paused: return "Paused";
    case AdEvent::Playing: return "Playing";
    }
    // Reached only by a value outside the enumerators, such as 11 cast to AdEvent. Without a
    // default case, compilers can warn about an unnamed event.
    return "Unknown";
}

} // namespace engine::platform
