#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::render {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic camera looking down +z at the plane. Screen points are logical screen
// pixels (the 1920x1080 reference screen) from the bottom-left, y up; viewport points are
// 0..1 over the camera's rect; z of a screen or viewport point is the distance in front of
// the camera. The camera's own rotation is not applied.
class Camera final : public Behaviour {
public:
    float orthographicSize = 5;               // half the view height, world units
    Rect rect{0, 0, 1, 1};                    // viewport, fractions of the screen from the bottom-left
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;                          // lower depths draw first
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;                     // layers drawn (bit per layer)

    // The first live camera tagged "MainCamera" (lowest depth first), or null.
    static Camera* main();

    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;
    // The viewport in screen pixels from the bottom-left.
    Rect pixelRect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const { return pixelHeight() / (2 * orthographicSize); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // The camera's world-to-draw mapping at this moment, for placing many points at once.
    struct DrawMapping {
        Vector3 position;      // the camera's
        float width = 0, height = 0;  // world units seen (0 height: everything maps to the centre)
        Rect pixels;           // pixelRect()
        float pixelsPerUnit = 0;
        Rect view;             // WorldBounds(), worked out once for every renderer
        Vector2 ToDraw(Vector3 world) const;
        Rect WorldBounds() const;
    };
    DrawMapping Mapping() const;

    // Drawing helpers: world point to screen pixels with y down (the draw list's space).
    Vector2 WorldToDrawPoint(Vector3 world) const;
    // The world rectangle the camera sees.
    Rect WorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine::render
