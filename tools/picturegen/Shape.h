#pragma once

#include <array>
#include <vector>

namespace picturegen {

// Straight (not premultiplied) colour, each channel 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

struct Point {
    double x = 0, y = 0;
};

// One flat shape in frame pixels, origin top-left, y down. Inside the shape's edge an
// outline band of `outlineWidth` pixels takes `outline` instead of `fill`.
struct Shape {
    enum class Kind { Rect, Ellipse, Polygon, Line };
    Kind kind = Kind::Rect;
    std::vector<Point> points;  // Rect: top-left, size. Ellipse: centre, radii. Polygon: corners. Line: ends.
    double radius = 0;          // Rect: corner radius. Line: half the thickness.
    Colour fill;
    Colour outline;
    double outlineWidth = 0;

    // Signed distance in pixels from the point to the edge: negative inside.
    double Distance(Point p) const;
    // Pixels the shape may touch: left, top, right, bottom.
    std::array<double, 4> Bounds() const;
    // The same shape moved by (dx, dy).
    Shape Moved(double dx, double dy) const;
};

} // namespace picturegen
