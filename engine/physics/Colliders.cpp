/*
 * Holds the geometry of the concrete colliders: setters store it and call ShapeChanged, and
 * BuildShapes turns it into local-space shapes with the collider's offset already added.
 */
#include "engine/physics/Colliders.h"

#include <cmath>

namespace engine::physics {

void BoxCollider2D::set_size(Vector2 s) {
    if (size_ == s) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(std::vector<Shape>& out) const {
    // The absolute value keeps the corners counter-clockwise for a negative size. Size (2, -4)
    // with offset (1, 0) gives half sizes (1, 2) and corners from (0, -2) to (2, 2).
    Vector2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    Vector2 o = offset();
    Shape s;
    s.kind = Shape::Kind::Polygon;
    s.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    out.push_back(std::move(s));
}

void CircleCollider2D::set_radius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(std::vector<Shape>& out) const {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.center = offset();
    s.radius = std::fabs(radius_);
    out.push_back(std::move(s));
}

namespace {
Collider2D::Shape Outline(Collider2D::Shape::Kind kind, const std::vector<Vector2>& points, Vector2 offset) {
    Collider2D::Shape s;
    s.kind = kind;
    for (Vector2 p : points) s.points.push_back(p + offset);
    return s;
}
} // namespace

// There is no equality check here, so each call asks for a rebuild even when the points are the
// same.
void EdgeCollider2D::set_points(const std::vector<Vector2>& p) {
    points_ = p;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(std::vector<Shape>& out) const {
    if (points_.size() >= 2) out.push_back(Outline(Shape::Kind::Polyline, points_, offset()));
}

void PolygonCollider2D::set_points(const std::vector<Vector2>& p) {
    points_ = p;
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(std::vector<Shape>& out) const {
    // With fewer than three points nothing is appended, so the collider has no shape.
    if (points_.size() >= 3) out.push_back(Outline(Shape::Kind::Polygon, points_, offset()));
}

} // namespace engine::physics
