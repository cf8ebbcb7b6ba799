#pragma once
#include <functional>
#include <string>

#include "framework/MulticastEvent.h"

// The front end's view of the cross-promotion tool: its set-up and the events of its page.
// The tool sets `Setup` and raises the two events; until it does, set-up only logs.
struct CrossPromotionLink {
    // (platform name, more-apps label, parents' gate question)
    static inline std::function<void(const std::string&, const std::string&, const std::string&)> Setup;
    static inline Brackenfold::MulticastEvent<> PromoToolOpened;
    static inline Brackenfold::MulticastEvent<> PromoToolClosed;
};
