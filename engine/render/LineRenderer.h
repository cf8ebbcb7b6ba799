#pragma once
#include <functional>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::render {

// Appends a strip of quads along the points (world space) as triangles in draw space; the
// width (world units) and colour at a point come from its fraction 0..1 along the strip.
void AppendStrip(const Camera& camera, const std::vector<Vector3>& points, const std::function<float(float)>& width,
                 const std::function<Color(float)>& color, std::vector<Vertex>& out);

// A polyline of a width and colour blended from start to end.
class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;   // else the points move with the object
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, Vector3 p);
    void Collect(const Camera& camera, DrawList& list) override;

private:
    std::vector<Vector3> world_;
    std::vector<Vertex> vertices_;
};

} // namespace engine::render
