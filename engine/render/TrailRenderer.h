#pragma once
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::render {

// A fading ribbon behind a moving object: points are dropped after `time` seconds of game
// time; the newest end takes the start width and colour.
class TrailRenderer final : public Renderer {
public:
    float time = 0.5f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.2f, endWidth = 0;
    Color startColor = Color::white(), endColor{1, 1, 1, 0};
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    void Collect(const Camera& camera, DrawList& list) override;

private:
    struct Point { Vector3 position; double born; };
    std::vector<Point> points_;   // oldest first
    std::vector<Vector3> strip_;
    std::vector<Vertex> vertices_;
};

} // namespace engine::render
