#pragma once

namespace engine::physics {

// Registers the bodies and colliders with the type registry (scene and template fields).
void Register();

} // namespace engine::physics
