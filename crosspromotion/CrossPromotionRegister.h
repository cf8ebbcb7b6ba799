#pragma once

namespace Orvex::CrossPromotion {

// Registers the cross-promotion tool's components (and the game's tracking hooks).
void Register();

} // namespace Orvex::CrossPromotion
