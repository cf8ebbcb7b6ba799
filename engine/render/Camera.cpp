#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine::render {

Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    auto* rs = World::Current().FindSubsystem<RenderSystem>();
    if (!rs) return nullptr;
    for (Camera* c : rs->Cameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = float(RenderSystem::kScreenWidth), h = float(RenderSystem::kScreenHeight);
    // Clamped to the screen, as a viewport cannot lie outside it.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.xMax()), y1 = Mathf::Clamp01(rect.yMax());
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::pixelWidth() const { return pixelRect().width; }
float Camera::pixelHeight() const { return pixelRect().height; }
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 p = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    if (halfH == 0) return {0.5f, 0.5f, w.z - p.z};
    return {(w.x - p.x) / (2 * halfW) + 0.5f, (w.y - p.y) / (2 * halfH) + 0.5f, w.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 p = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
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

Vector2 Camera::WorldToDrawPoint(Vector3 w) const {
    Vector3 s = WorldToScreenPoint(w);
    return {s.x, float(RenderSystem::kScreenHeight) - s.y};
}

Rect Camera::WorldBounds() const {
    Vector3 a = ViewportToWorldPoint({0, 0, 0}), b = ViewportToWorldPoint({1, 1, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void Camera::OnEnable() { World::Current().GetSubsystem<RenderSystem>().Add(*this); }
void Camera::OnDisable() {
    if (auto* rs = World::Current().FindSubsystem<RenderSystem>()) rs->Remove(*this);
}

} // namespace engine::render
