/*
 * Links a start-up object to its controller; a report made without a live controller is silently
 * dropped.
 */
#include "framework/AbstractStartupObject.h"

#include "framework/BaseAppController.h"

namespace Brackenfold {

void AbstractStartupObject::Setup(BaseAppController* controller) { _controller = controller; }

void AbstractStartupObject::SetupComplete() {
    if (BaseAppController* controller = _controller.get()) controller->StartupObjectComplete(this);
}

} // namespace Brackenfold
