#pragma once

namespace engine::anim {
// Lets clips key the colour of sprite renderers, world texts and interface graphics, and the
// sprite of sprite renderers and interface images.
void RegisterRenderHooks();
}
