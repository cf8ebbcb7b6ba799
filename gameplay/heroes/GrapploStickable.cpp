/*
 * Registers a component without data or behaviour; its presence is what counts.
 */
#include "gameplay/heroes/GrapploStickable.h"

#include "engine/reflect/Type.h"

void GrapploStickable::Register() {
    engine::reflect::Type<GrapploStickable>("GrapploStickable").Base<engine::Component>();
}
