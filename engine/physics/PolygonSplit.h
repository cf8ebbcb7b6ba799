#pragma once
// Engine-internal: splits an outline into pieces Box2D accepts (convex, at most 8 corners).
#include <vector>

#include <box2d/box2d.h>

namespace engine::physics {

// A convex outline of up to 8 corners comes back whole; anything else is cut into triangles
// (ear clipping). Pieces with an edge shorter than Box2D's weld distance are dropped.
std::vector<std::vector<b2Vec2>> SplitConvex(std::vector<b2Vec2> outline);

// Positive for a counter-clockwise outline.
float SignedArea(const std::vector<b2Vec2>& outline);

} // namespace engine::physics
