/*
 * Shifts its object every frame by a distance scaled with the frame time, so the speed is
 * independent of frame rate.
 */
#include "gameplay/villains/TEMP_TESTS.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"

void TEMP_TESTS::Update() {
    engine::Vector3 p = transform().position();
    p.x -= 2 * engine::Time::deltaTime();
    transform().SetPosition(p);
}

void TEMP_TESTS::Register() { engine::reflect::Type<TEMP_TESTS>("TEMP_TESTS").Base<engine::Behaviour>(); }
