#pragma once

namespace engine::ui {

// Registers the interface components and their enums with the type registry.
void Register();

} // namespace engine::ui
