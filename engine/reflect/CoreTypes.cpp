/*
 * Registers Component before the two types that name it as base, then the core assets. Behaviour
 * also exposes `enabled` through its getter and setter.
 */
#include "engine/reflect/CoreTypes.h"

#include "engine/assets/Resources.h"
#include "engine/reflect/Type.h"

namespace engine {

void RegisterCoreTypes() {
    reflect::Type<Component>("Component");
    reflect::Type<Behaviour>("Behaviour").Base<Component>().Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled);
    reflect::Type<Transform>("Transform").Base<Component>();
    assets::RegisterCoreAssets();
}

} // namespace engine
