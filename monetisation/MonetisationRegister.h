#pragma once

namespace Orvex::MonetisationManager {

// Registers the monetisation components with the type registry.
void Register();

} // namespace Orvex::MonetisationManager
