#pragma once
#include <string>

namespace Brackenfold::DebugServer {

// The address to show for a listener bound to `bindAddress`: itself, unless it is the
// wildcard, when the first up, non-loopback IPv4 address of this machine (else the wildcard).
std::string LocalAddress(const std::string& bindAddress);

} // namespace Brackenfold::DebugServer
