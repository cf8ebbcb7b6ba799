/*
 * Cuts a polygon outline into convex pieces for Box2D. SplitConvex turns the outline
 * counter-clockwise, returns it whole if it has few enough corners and never turns right, and
 * otherwise clips ears until one triangle is left. Pieces on both paths go through Usable, so the
 * result may cover less than the outline or be empty.
 */
#include "engine/physics/PolygonSplit.h"

namespace engine::physics {
namespace {

// Positive when o, a, b turn left, zero when they lie in line: (0,0), (1,0), (1,1) gives 1.
float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool Convex(const std::vector<b2Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < 0) return false;
    return true;
}

// Lengths are compared squared to spare the root. A clockwise piece fails too, its area being
// negative.
bool Usable(const std::vector<b2Vec2>& piece) {
    const float weld = b2_linearSlop;
    for (size_t i = 0; i < piece.size(); ++i)
        if ((piece[i] - piece[(i + 1) % piece.size()]).LengthSquared() < weld * weld) return false;
    return SignedArea(piece) > weld * weld;
}

// Needs a counter-clockwise triangle; a point on an edge counts as inside and blocks the ear.
bool InsideTriangle(const b2Vec2& p, const b2Vec2& a, const b2Vec2& b, const b2Vec2& c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

float SignedArea(const std::vector<b2Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

std::vector<std::vector<b2Vec2>> SplitConvex(std::vector<b2Vec2> p) {
    std::vector<std::vector<b2Vec2>> out;
    if (p.size() < 3) return out;
    if (SignedArea(p) < 0) std::vector<b2Vec2>(p.rbegin(), p.rend()).swap(p);
    if (p.size() <= b2_maxPolygonVertices && Convex(p)) {
        if (Usable(p)) out.push_back(p);
        return out;
    }
    // Ear clipping on a counter-clockwise outline.
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const b2Vec2& a = p[idx[(i + idx.size() - 1) % idx.size()]];
            const b2Vec2& b = p[idx[i]];
            const b2Vec2& c = p[idx[(i + 1) % idx.size()]];
            if (Cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (size_t k : idx) {
                const b2Vec2& q = p[k];
                if (&q == &a || &q == &b || &q == &c) continue;
                if (InsideTriangle(q, a, b, c)) { ear = false; break; }
            }
            if (!ear) continue;
            std::vector<b2Vec2> tri{a, b, c};
            if (Usable(tri)) out.push_back(tri);
            // The tip goes even when its triangle was dropped, so the outline keeps shrinking:
            // five corners give at most three triangles.
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // self-crossing outline: keep what was found
    }
    if (idx.size() == 3) {
        std::vector<b2Vec2> tri{p[idx[0]], p[idx[1]], p[idx[2]]};
        if (Usable(tri)) out.push_back(tri);
    }
    return out;
}

} // namespace engine::physics
