#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine::physics {

// An axis-aligned box (in the object's frame) of `size` around `offset`.
class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    void set_size(Vector2 s);
    void BuildShapes(std::vector<Shape>& out) const override;

private:
    Vector2 size_{1, 1};
};

// A circle of `radius` around `offset`; the larger of the object's x and y scales applies.
class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void set_radius(float r);
    void BuildShapes(std::vector<Shape>& out) const override;

private:
    float radius_ = 0.5f;
};

// A line through `points` (at least 2); it has no inside.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void set_points(const std::vector<Vector2>& p);
    void BuildShapes(std::vector<Shape>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

// A closed outline through `points` (at least 3, convex or not).
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<Vector2>& points() const { return points_; }
    void set_points(const std::vector<Vector2>& p);
    void BuildShapes(std::vector<Shape>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine::physics
