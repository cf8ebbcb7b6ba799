/*
 * Converts points between world, viewport, screen and draw space for an orthographic camera, and
 * keeps the camera listed with the RenderSystem while it is enabled. World and screen points
 * convert by way of viewport space. Mapping takes a snapshot of the camera's numbers, so many
 * points can be placed without working them out again.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine::render {

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    auto* rs = World::Current().FindSubsystem<RenderSystem>();
    if (!rs) return nullptr;
    return rs->MainCamera();
}

Rect Camera::pixelRect() const {
    const float w = float(RenderSystem::kScreenWidth), h = float(RenderSystem::kScreenHeight);
    // Clamped to the screen, as a viewport cannot lie outside it.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // Both edges are clamped, not the size: a rect with x -0.25 and width 1 keeps edges 0 and
    // 0.75, which is 1440 of 1920 pixels.
    float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::pixelWidth() const { return pixelRect().width; }
float Camera::pixelHeight() const { return pixelRect().height; }
float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport gives 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 p = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // A zero size would divide by zero below, so each point lands in the centre. With size 5, a
    // point 5 units above the camera gets y = 5 / 10 + 0.5 = 1, the top edge.
    if (halfH == 0) return {0.5f, 0.5f, w.z - p.z};
    return {(w.x - p.x) / (2 * halfW) + 0.5f, (w.y - p.y) / (2 * halfH) + 0.5f, w.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 p = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // The inverse of WorldToViewportPoint for a non-zero size; z is a distance from the camera, so
    // its own z is added back.
    return {p.x + (v.x - 0.5f) * 2 * halfW, p.y + (v.y - 0.5f) * 2 * halfH, p.z + v.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Camera::DrawMapping Camera::Mapping() const {
    DrawMapping m;
    m.position = transform().position();
    m.pixels = pixelRect();
    const float aspect = m.pixels.height > 0 ? m.pixels.width / m.pixels.height : 1.f;
    m.width = 2 * (orthographicSize * aspect);
    m.height = 2 * orthographicSize;
    // A full-height viewport with size 5 gives 1080 / 10 = 108 pixels per unit.
    m.pixelsPerUnit = m.pixels.height / (2 * orthographicSize);
    // WorldBounds reads position, width and height, so this must follow them.
    m.view = m.WorldBounds();
    return m;
}

// The same arithmetic as WorldToScreenPoint, so both give the same pixels.
Vector2 Camera::DrawMapping::ToDraw(Vector3 w) const {
    float vx = 0.5f, vy = 0.5f;
    if (height != 0) {
        vx = (w.x - position.x) / width + 0.5f;
        vy = (w.y - position.y) / height + 0.5f;
    }
    // Subtracting from the screen height turns y up into y down: with a full-screen viewport, vy =
    // 1 lands at 0, the top row.
    return {pixels.x + vx * pixels.width, float(RenderSystem::kScreenHeight) - (pixels.y + vy * pixels.height)};
}

Rect Camera::DrawMapping::WorldBounds() const {
    // The corners are viewport points 0 and 1, put through the arithmetic of ViewportToWorldPoint.
    const float ax = position.x + (0 - 0.5f) * width, ay = position.y + (0 - 0.5f) * height;
    const float bx = position.x + (1 - 0.5f) * width, by = position.y + (1 - 0.5f) * height;
    return {ax, ay, bx - ax, by - ay};
}

Vector2 Camera::WorldToDrawPoint(Vector3 w) const { return Mapping().ToDraw(w); }

Rect Camera::WorldBounds() const { return Mapping().WorldBounds(); }

void Camera::OnEnable() { World::Current().GetSubsystem<RenderSystem>().Add(*this); }
void Camera::OnDisable() {
    // Unlike OnEnable, this allows for there being no RenderSystem, in which case there is no list
    // to leave.
    if (auto* rs = World::Current().FindSubsystem<RenderSystem>()) rs->Remove(*this);
}

} // namespace engine::render
