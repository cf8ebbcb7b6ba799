#pragma once

namespace game {

// Registers every engine and game type with the type registry; call once before any scene loads.
void RegisterAll();

} // namespace game
