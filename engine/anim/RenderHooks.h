#pragma once

namespace engine::anim {
// Lets clips key the colour of sprite renderers and world texts, and sprite renderers' sprites.
void RegisterRenderHooks();
}
