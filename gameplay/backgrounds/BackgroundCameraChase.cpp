/*
 * Parents its object to the main camera once at start, so the hierarchy carries it along without
 * per-frame code; with no main camera it stays unparented.
 */
#include "gameplay/backgrounds/BackgroundCameraChase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"

void BackgroundCameraChase::Start() {
    auto* cam = engine::render::Camera::main();
    _target = cam ? &cam->transform() : nullptr;
    if (cam) transform().SetParent(&cam->transform(), true);
}

void BackgroundCameraChase::Register() {
    engine::reflect::Type<BackgroundCameraChase>("BackgroundCameraChase").Base<engine::Behaviour>();
}
