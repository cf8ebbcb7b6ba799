/*
 * Draws a polyline as a strip of coloured quads. Collect brings the points into world space and
 * hands AppendStrip the width and colour blends; that maps each segment to draw space and adds two
 * triangles for it, which then go to the draw list. The scratch vectors are refilled on every
 * call.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine::render {

void AppendStrip(const Camera& camera, const std::vector<Vector3>& points, const std::function<float(float)>& width,
                 const std::function<Color(float)>& color, std::vector<Vertex>& out) {
    if (points.size() < 2) return;
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vector2::Distance(points[i - 1], points[i]);
    // Coincident points have no length to divide by when the fractions are computed.
    if (total <= 0) return;
    const Camera::DrawMapping map = camera.Mapping();
    const float ppu = map.pixelsPerUnit;
    float along = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        Vector2 a = map.ToDraw(points[i - 1]), b = map.ToDraw(points[i]);
        const float len = Vector2::Distance(points[i - 1], points[i]);
        const float t0 = along / total, t1 = (along + len) / total;
        along += len;
        Vector2 d = (b - a).normalized();
        // A repeated point gives no direction, so its segment is skipped.
        if (d == Vector2{}) continue;
        Vector2 n{-d.y, d.x};
        // Half the width goes to either side: 0.1 units at 100 pixels per unit is 5 pixels each
        // way.
        Vector2 n0 = n * (width(t0) * ppu * 0.5f), n1 = n * (width(t1) * ppu * 0.5f);
        Color c0 = color(t0), c1 = color(t1);
        Vertex v[4] = {{a + n0, c0, {}}, {a - n0, c0, {}}, {b + n1, c1, {}}, {b - n1, c1, {}}};
        out.insert(out.end(), {v[0], v[1], v[2], v[2], v[1], v[3]});
    }
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0) return;
    if (index >= positionCount()) positions.resize(static_cast<size_t>(index) + 1);
    positions[static_cast<size_t>(index)] = p;
}

void LineRenderer::Collect(const Camera& camera, DrawList& list) {
    world_.clear();
    for (const auto& p : positions) world_.push_back(useWorldSpace ? p : transform().TransformPoint(p));
    // Two points would merely retrace their single segment.
    if (loop && world_.size() > 2) world_.push_back(world_.front());
    vertices_.clear();
    const Color tint = material().color;
    AppendStrip(camera, world_, [this](float t) { return Mathf::LerpUnclamped(startWidth, endWidth, t); },
                [this, tint](float t) { return Color::Lerp(startColor, endColor, t) * tint; }, vertices_);
    list.AddTriangles(Key(), vertices_);
}

} // namespace engine::render
