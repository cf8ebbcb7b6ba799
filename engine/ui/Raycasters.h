#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {

// Put on a camera's object: pointers that hit no interface element reach the 2D colliders
// under them (through the main camera), on the layers of eventMask.
class Physics2DRaycaster final : public Behaviour {
public:
    int eventMask = -1;

    void OnEnable() override;
    void OnDisable() override;
};

// Clips the drawing and the pointer hits of everything below to the element's rectangle.
class RectMask2D final : public Behaviour {};

} // namespace engine::ui
