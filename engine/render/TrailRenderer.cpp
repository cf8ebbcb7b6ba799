/*
 * Records where the object has been and draws it as a strip. LateUpdate ages and extends the point
 * list; Collect rebuilds the vertices from it, reusing its two buffers.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace engine::render {

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Old points would be joined to the object's new place by a long ribbon.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::timeAsDouble();
    size_t drop = 0;
    while (drop < points_.size() && now - points_[drop].born > time) ++drop;
    // Points are added in time order, so the expired ones are at the front.
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
    if (!emitting) return;
    Vector3 p = transform().position();
    if (points_.empty() || Vector2::Distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

void TrailRenderer::Collect(const Camera& camera, DrawList& list) {
    strip_.clear();
    for (const auto& p : points_) strip_.push_back(p.position);
    // The live position closes the gap between the newest point and the object.
    if (emitting) strip_.push_back(transform().position());
    vertices_.clear();
    const Color tint = material().color;
    // Fraction 0 is the oldest point: the tail takes the end values.
    AppendStrip(camera, strip_, [this](float t) { return Mathf::LerpUnclamped(endWidth, startWidth, t); },
                [this, tint](float t) { return Color::Lerp(endColor, startColor, t) * tint; }, vertices_);
    list.AddTriangles(Key(), vertices_);
}

} // namespace engine::render
