/*
 * Turns the chosen time of day into a fixed clear colour for the main camera, once at start.
 * Changing Colour later has no effect on the camera.
 */
#include "gameplay/backgrounds/BackgroundColour.h"

#include "engine/reflect/Type.h"
#include "engine/render/Camera.h"

void BackgroundColour::Start() {
    auto* cam = engine::render::Camera::main();
    if (!cam) return;
    switch (Colour) {
    // Channels are written out of 255 and divided as floats: 135 / 255.f is about 0.53, where
    // integer division would give 0.
    case Colours::NIGHT: cam->backgroundColor = {135 / 255.f, 125 / 255.f, 247 / 255.f, 1}; break;
    case Colours::DAWN:
    case Colours::DUSK: cam->backgroundColor = {164 / 255.f, 176 / 255.f, 252 / 255.f, 1}; break;
    case Colours::MOON: cam->backgroundColor = {11 / 255.f, 19 / 255.f, 53 / 255.f, 1}; break;
    // A value outside the enum keeps the camera's own colour.
    default: break;
    }
}

void BackgroundColour::Register() {
    engine::reflect::EnumNames::Register<Colours>({{"NIGHT", Colours::NIGHT},
                                                   {"DAWN", Colours::DAWN},
                                                   {"DUSK", Colours::DUSK},
                                                   {"MOON", Colours::MOON}});
    engine::reflect::Type<BackgroundColour>("BackgroundColour")
        .Base<engine::Behaviour>()
        .Field("Colour", &BackgroundColour::Colour);
}
