#pragma once

namespace game {

// Registers every engine and game type with the type registry; call once before any scene loads.
void RegisterAll();
// Decodes ahead, on a worker, the data the first scene's start-up loads.
void WarmUp();

} // namespace game
