#include "engine/render/DrawList.h"

#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine::render {

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    texts_.clear();
    keepAlive_.clear();
    lastKept_ = nullptr;
}

void DrawList::AddSprite(const SortKey& key, const Sprite& sprite, Rect dst, Color color, float angle, Vector2 centre,
                         bool flipX, bool flipY, bool sliced, float borderScale) {
    if (!sprite.image || dst.width == 0 || dst.height == 0) return;
    if (sprite.image.get() != lastKept_) {
        keepAlive_.push_back(sprite.image);
        lastKept_ = sprite.image.get();
    }
    Item base;
    base.kind = Kind::Image;
    base.key = key;
    base.image = sprite.image.get();
    base.color = color;
    base.angle = angle;
    base.flipX = flipX;
    base.flipY = flipY;
    if (!sliced || !sprite.hasBorder()) {
        base.src = sprite.rect;
        base.dst = dst;
        base.centre = centre;
        items_.push_back(base);
        return;
    }
    // Nine pieces: columns left/middle/right, rows top/middle/bottom (source y grows down).
    const Rect& r = sprite.rect;
    const float sl = float(sprite.border[0]), sb = float(sprite.border[1]);
    const float sr = float(sprite.border[2]), st = float(sprite.border[3]);
    float dl = sl * borderScale, dr = sr * borderScale, dt = st * borderScale, db = sb * borderScale;
    // Borders wider than the destination shrink together so the pieces still meet.
    if (dl + dr > dst.width && dl + dr > 0) { float k = dst.width / (dl + dr); dl *= k; dr *= k; }
    if (dt + db > dst.height && dt + db > 0) { float k = dst.height / (dt + db); dt *= k; db *= k; }
    const float srcX[4] = {r.x, r.x + sl, r.xMax() - sr, r.xMax()};
    const float srcY[4] = {r.y, r.y + st, r.yMax() - sb, r.yMax()};
    const float dstX[4] = {dst.x, dst.x + dl, dst.xMax() - dr, dst.xMax()};
    const float dstY[4] = {dst.y, dst.y + dt, dst.yMax() - db, dst.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Item piece = base;
            piece.src = {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            piece.dst = {dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            if (piece.src.width <= 0 || piece.src.height <= 0 || piece.dst.width <= 0 || piece.dst.height <= 0) continue;
            piece.centre = {centre.x - (piece.dst.x - dst.x), centre.y - (piece.dst.y - dst.y)};
            piece.flipX = piece.flipY = false;
            items_.push_back(piece);
        }
}

void DrawList::AddFill(const SortKey& key, Rect dst, Color color) {
    Item it;
    it.kind = Kind::Fill;
    it.key = key;
    it.dst = dst;
    it.color = color;
    items_.push_back(it);
}

void DrawList::AddText(const SortKey& key, TextSpec text, Rect dst, Color tint, float angle, Vector2 centre) {
    if (text.text.empty()) return;
    Item it;
    it.kind = Kind::Text;
    it.key = key;
    it.dst = dst;
    it.color = tint;
    it.angle = angle;
    it.centre = centre;
    it.first = static_cast<std::uint32_t>(texts_.size());
    texts_.push_back(std::move(text));
    items_.push_back(it);
}

void DrawList::AddClip(const SortKey& key, const Rect* screen) {
    Item it;
    it.kind = Kind::Clip;
    it.key = key;
    if (screen) it.dst = *screen;
    it.count = screen ? 1 : 0;
    items_.push_back(it);
}

void DrawList::AddTriangles(const SortKey& key, const std::vector<Vertex>& vertices, const Sprite* sprite) {
    if (vertices.size() < 3) return;
    Item it;
    it.kind = Kind::Triangles;
    it.key = key;
    if (sprite && sprite->image) {
        it.image = sprite->image.get();
        if (sprite->image.get() != lastKept_) {
            keepAlive_.push_back(sprite->image);
            lastKept_ = sprite->image.get();
        }
    }
    it.first = static_cast<std::uint32_t>(vertices_.size());
    it.count = static_cast<std::uint32_t>(vertices.size() - vertices.size() % 3);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + it.count);
    items_.push_back(it);
}

void DrawList::Sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        return a.key.depth > b.key.depth;
    });
}

} // namespace engine::render
