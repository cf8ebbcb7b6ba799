#pragma once

namespace Brackenfold::DebugServer {

// Registers the debug server's components with the type registry.
void Register();

} // namespace Brackenfold::DebugServer
