/*
 * Keeps an enabled raycaster listed with the event system, skipping the removal when no world is
 * current.
 */
#include "engine/ui/Raycasters.h"

#include "engine/ui/EventSystem.h"

namespace engine::ui {

void Physics2DRaycaster::OnEnable() { EventSystem::current().AddWorldRaycaster(*this); }
void Physics2DRaycaster::OnDisable() {
    if (World::HasCurrent()) EventSystem::current().RemoveWorldRaycaster(*this);
}

} // namespace engine::ui
