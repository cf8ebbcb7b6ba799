#pragma once
#include "engine/core/Component.h"

namespace Brackenfold {

// Base of every service. The services object creates each on its own child object and
// calls Setup at once, so a service is ready before any scene code runs its Start.
class AbstractService : public engine::Behaviour {
public:
    // Called once, right after the service is created. May use the services created before it.
    virtual void Setup() = 0;
};

} // namespace Brackenfold
