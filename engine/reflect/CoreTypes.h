#pragma once

namespace engine {
// Registers the engine's own component types and asset decoders.
void RegisterCoreTypes();
}
