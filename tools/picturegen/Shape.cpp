/*
 * Gives each kind of shape a signed distance and a bounding box, the two things Canvas needs to
 * paint it. Distance picks a formula by kind, and each formula reads the shared points array in
 * its own way, so a new kind needs a case in Distance and Bounds and a check of Moved.
 */
#include "tools/picturegen/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace picturegen {

namespace {

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

double RoundedRect(const Shape& s, Point p) {
    const double hw = s.points[1].x / 2, hh = s.points[1].y / 2;
    // The radius is limited to half the shorter side, where the ends become full half circles.
    const double r = std::clamp(s.radius, 0.0, std::min(hw, hh));
    // Folding about the centre lets one corner stand for all four. In a square-cornered 100 by 40
    // box at the origin, (50, 30) gives qx -50 and qy -10, hence a distance of -10.
    const double qx = std::fabs(p.x - (s.points[0].x + hw)) - hw + r;
    const double qy = std::fabs(p.y - (s.points[0].y + hh)) - hh + r;
    return Length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

double Ellipse(const Shape& s, Point p) {
    const double rx = std::max(s.points[1].x, 1e-6), ry = std::max(s.points[1].y, 1e-6);
    // Exact for a circle, otherwise an estimate that never exceeds the true distance: with radii
    // 40 and 20, a point 50 right of the centre gives 5, not 10. Canvas's whole-pixel shortcuts
    // depend on it not being too large.
    return (Length((p.x - s.points[0].x) / rx, (p.y - s.points[0].y) / ry) - 1.0) * std::min(rx, ry);
}

// Exact signed distance to a simple polygon (even-odd inside test).
double Polygon(const Shape& s, Point p) {
    const auto& v = s.points;
    if (v.size() < 3) return std::numeric_limits<double>::max();
    double best = std::numeric_limits<double>::max();
    bool inside = false;
    // j trails i by one, beginning at the last corner so the closing edge is included.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const double wx = p.x - v[i].x, wy = p.y - v[i].y;
        // Clamping keeps the nearest point on the edge. The tiny floor avoids dividing by zero
        // when two corners coincide.
        const double t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-12), 0.0, 1.0);
        best = std::min(best, Length(wx - ex * t, wy - ey * t));
        // Flips for each edge crossed to the right of p. The first test rejects horizontal edges,
        // so the division is never by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -best : best;
}

double Capsule(const Shape& s, Point p) {
    const Point a = s.points[0], b = s.points[1];
    const double ex = b.x - a.x, ey = b.y - a.y;
    // Equal ends give t = 0, and the line becomes a disc.
    const double t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / std::max(ex * ex + ey * ey, 1e-12), 0.0, 1.0);
    return Length(p.x - a.x - ex * t, p.y - a.y - ey * t) - s.radius;
}

} // namespace

double Shape::Distance(Point p) const {
    switch (kind) {
    case Kind::Rect: return RoundedRect(*this, p);
    case Kind::Ellipse: return Ellipse(*this, p);
    case Kind::Polygon: return Polygon(*this, p);
    case Kind::Line: return Capsule(*this, p);
    }
    return std::numeric_limits<double>::max();
}

std::array<double, 4> Shape::Bounds() const {
    switch (kind) {
    case Kind::Rect: return {points[0].x, points[0].y, points[0].x + points[1].x, points[0].y + points[1].y};
    case Kind::Ellipse:
        return {points[0].x - points[1].x, points[0].y - points[1].y, points[0].x + points[1].x, points[0].y + points[1].y};
    case Kind::Polygon:
    case Kind::Line: {
        // Starts inverted so the first point replaces it; with no points it stays inverted and
        // Canvas paints nothing.
        std::array<double, 4> box{1e9, 1e9, -1e9, -1e9};
        for (const Point& p : points) {
            box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x), std::max(box[3], p.y)};
        }
        const double pad = kind == Kind::Line ? radius : 0.0;
        return {box[0] - pad, box[1] - pad, box[2] + pad, box[3] + pad};
    }
    }
    return {0, 0, 0, 0};
}

Shape Shape::Moved(double dx, double dy) const {
    Shape moved = *this;
    // For Rect and Ellipse the second point is a size or radii, which must not shift, so only the
    // first moves.
    const std::size_t count = kind == Kind::Polygon || kind == Kind::Line ? moved.points.size() : 1;
    for (std::size_t i = 0; i < count && i < moved.points.size(); ++i) {
        moved.points[i].x += dx;
        moved.points[i].y += dy;
    }
    return moved;
}

} // namespace picturegen
