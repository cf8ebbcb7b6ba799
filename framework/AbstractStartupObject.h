#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Brackenfold {

class BaseAppController;

// Something the start-up controller starts and that reports back once it is ready.
class AbstractStartupObject : public engine::Behaviour {
public:
    // Stores the controller; subclasses call this first and report later (or at once).
    virtual void Setup(BaseAppController* controller);
    // Reports to the controller that started this object.
    virtual void SetupComplete();

protected:
    engine::Ref<BaseAppController> _controller;
};

} // namespace Brackenfold
