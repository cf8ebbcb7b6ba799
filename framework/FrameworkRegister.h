#pragma once

namespace Brackenfold {

// Registers the start-up controller, the services and the framework components.
void RegisterFramework();

} // namespace Brackenfold
