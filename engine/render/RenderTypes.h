#pragma once

namespace engine::render {

// Registers the rendering components, their enums and the Sprite asset decoder.
void Register();

} // namespace engine::render
