#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

struct Placement {
    Vector3 pivot;      // world
    Vector2 size;       // world, signed by scale
    float angle = 0;    // world degrees, counter-clockwise
};

Placement Place(const SpriteRenderer& r) {
    const Sprite& s = *r.sprite;
    const Transform& t = r.gameObject().transform();
    // A root's world pose is its local one: no calls for most sprites.
    const bool root = !t.parent();
    Vector3 scale = root ? t.localScale() : t.lossyScale();
    Vector2 base = r.drawMode == SpriteDrawMode::Sliced ? r.size : s.size();
    return {root ? t.localPosition() : t.position(), {base.x * scale.x, base.y * scale.y},
            root ? t.localEulerAngles().z : t.eulerAngles().z};
}

} // namespace

Rect SpriteRenderer::bounds() const {
    if (!sprite) return {transform().position().x, transform().position().y, 0, 0};
    Placement p = Place(*this);
    float w = std::fabs(p.size.x), h = std::fabs(p.size.y);
    float px = (p.size.x < 0) != flipX ? 1 - sprite->pivot.x : sprite->pivot.x;
    float py = (p.size.y < 0) != flipY ? 1 - sprite->pivot.y : sprite->pivot.y;
    return {p.pivot.x - px * w, p.pivot.y - py * h, w, h};
}

void SpriteRenderer::Collect(const Camera& camera, DrawList& list) { CollectMapped(camera, camera.Mapping(), list); }

void SpriteRenderer::CollectMapped(const Camera& camera, const Camera::DrawMapping& map, DrawList& list) {
    (void)camera;
    if (!sprite || !sprite->image) return;
    Placement p = Place(*this);
    const float w = std::fabs(p.size.x), h = std::fabs(p.size.y);
    if (w == 0 || h == 0) return;
    const bool mirrorX = (p.size.x < 0) != flipX, mirrorY = (p.size.y < 0) != flipY;
    // The pivot's place within the drawn rectangle: a flip, like a negative scale, mirrors
    // the picture about its pivot.
    const float fx = mirrorX ? 1 - sprite->pivot.x : sprite->pivot.x;
    const float fy = mirrorY ? 1 - sprite->pivot.y : sprite->pivot.y;
    // Cull on a circle around the pivot that holds the rectangle at any angle.
    const Rect& view = map.view;
    const auto outside = [&](float reach) {
        return p.pivot.x + reach < view.x || p.pivot.x - reach > view.xMax() || p.pivot.y + reach < view.y ||
               p.pivot.y - reach > view.yMax();
    };
    // The circle's radius is at least the longer side (a hair less here, for rounding): a
    // pivot that near the view needs no square root.
    if (outside(0.99999f * std::max(w, h)) && outside(std::sqrt(w * w + h * h))) return;
    const float ppu = map.pixelsPerUnit;
    Vector2 at = map.ToDraw(p.pivot);
    const float pw = w * ppu, ph = h * ppu;
    Rect dst{at.x - fx * pw, at.y - (1 - fy) * ph, pw, ph};
    Vector2 centre{fx * pw, (1 - fy) * ph};
    const bool sliced = drawMode == SpriteDrawMode::Sliced;
    // Sliced borders keep their size in world units: pixel size / pixelsPerUnit.
    const float borderScale = ppu / sprite->pixelsPerUnit;
    list.AddSprite(Key(p.pivot.z), *sprite, dst, color * material().color, -p.angle, centre, mirrorX, mirrorY, sliced,
                   borderScale);
}

} // namespace engine::render
