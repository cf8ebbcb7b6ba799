/*
 * Looks up the object's renderer and collider once at Start, then switches both together through
 * show.
 */
#include "gameplay/objects/NightObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Type.h"
#include "engine/render/Renderer.h"

void NightObject::Start() {
    _renderer = gameObject().GetComponent<engine::render::Renderer>();
    _collider = gameObject().GetComponent<engine::physics::Collider2D>();
    // Must follow the two lookups, since show reaches the components through those refs.
    show(false);
}

void NightObject::show(bool on) {
    // Either component may be absent; the other is still switched.
    if (auto* r = _renderer.get()) r->set_enabled(on);
    if (auto* c = _collider.get()) c->set_enabled(on);
}

void NightObject::Activate() { show(true); }
void NightObject::Deactivate() { show(false); }

void NightObject::Register() {
    engine::reflect::Type<NightObject>("NightObject")
        .Base<engine::Behaviour>()
        .Method("Activate", &NightObject::Activate)
        .Method("Deactivate", &NightObject::Deactivate);
}
