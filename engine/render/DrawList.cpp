/*
 * Gathers sprites, fills, text, clips and triangles as flat items and puts them in drawing order.
 * Text and vertices lie in side arrays that items refer to by index, so sorting moves items alone
 * and those indices stay good. Items hold raw image pointers, which stay valid because Keep stores
 * a shared pointer for the list's lifetime between clears. Sort also remembers its last keys and
 * resulting order, to reuse them when the same keys come again.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine::render {

// The remembered keys and order are left alone, since Sort compares the next list with them. The
// recent-image entries must go together with keepAlive_: a leftover pointer could match an image
// no longer held, and Keep would skip it.
void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    texts_.clear();
    keepAlive_.clear();
    recentKept_.fill(nullptr);
    lastKept_ = nullptr;
}

void DrawList::Keep(const std::shared_ptr<SpriteImage>& image) {
    // Scenes take turns among a few pictures; those already kept are skipped, without
    // copying the shared pointer again.
    if (lastKept_ == image.get()) return;
    for (const SpriteImage* kept : recentKept_)
        if (kept == image.get()) {
            lastKept_ = kept;
            return;
        }
    // An image pushed out of the recent ring may be stored here twice, which costs an extra shared
    // pointer but changes nothing else.
    keepAlive_.push_back(image);
    recentKept_[nextKept_] = lastKept_ = image.get();
    // The slots are reused in turn, so a ninth different image overwrites the first.
    nextKept_ = (nextKept_ + 1) % recentKept_.size();
}

void DrawList::AddSprite(const SortKey& key, const Sprite& sprite, Rect dst, Color color, float angle, Vector2 centre,
                         bool flipX, bool flipY, bool sliced, float borderScale) {
    if (!sprite.image || dst.width == 0 || dst.height == 0) return;
    Keep(sprite.image);
    if (!sliced || !sprite.hasBorder()) {
        // Made in place: one a sprite, every frame.
        Item& it = items_.emplace_back();
        it.kind = Kind::Image;
        it.key = key;
        it.image = sprite.image.get();
        it.src = sprite.rect;
        it.dst = dst;
        it.angle = angle;
        it.centre = centre;
        it.flipX = flipX;
        it.flipY = flipY;
        it.color = color;
        return;
    }
    Item base;
    base.kind = Kind::Image;
    base.key = key;
    base.image = sprite.image.get();
    base.color = color;
    base.angle = angle;
    base.flipX = flipX;
    base.flipY = flipY;
    // Nine pieces: columns left/middle/right, rows top/middle/bottom (source y grows down).
    const Rect& r = sprite.rect;
    // The border is read in the order left, bottom, right, top.
    const float sl = float(sprite.border[0]), sb = float(sprite.border[1]);
    const float sr = float(sprite.border[2]), st = float(sprite.border[3]);
    float dl = sl * borderScale, dr = sr * borderScale, dt = st * borderScale, db = sb * borderScale;
    // Borders wider than the destination shrink together so the pieces still meet.
    if (dl + dr > dst.width && dl + dr > 0) { float k = dst.width / (dl + dr); dl *= k; dr *= k; }
    // The same shrinking as for the width: borders of 20 and 20 in a height of 30 give k = 0.75,
    // so each becomes 15 and the middle row has no height left.
    if (dt + db > dst.height && dt + db > 0) { float k = dst.height / (dt + db); dt *= k; db *= k; }
    // Four cut lines bound three columns: a sprite 64 wide at x 0 with side borders of 8 is cut at
    // 0, 8, 56 and 64.
    const float srcX[4] = {r.x, r.x + sl, r.xMax() - sr, r.xMax()};
    const float srcY[4] = {r.y, r.y + st, r.yMax() - sb, r.yMax()};
    const float dstX[4] = {dst.x, dst.x + dl, dst.xMax() - dr, dst.xMax()};
    const float dstY[4] = {dst.y, dst.y + dt, dst.yMax() - db, dst.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Item piece = base;
            piece.src = {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            piece.dst = {dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // A missing border or a squeezed-out middle leaves an empty piece, which is dropped.
            if (piece.src.width <= 0 || piece.src.height <= 0 || piece.dst.width <= 0 || piece.dst.height <= 0) continue;
            // The pivot is restated from the piece's own corner so that all pieces turn about one
            // screen point. With dst.x 100 and centre.x 50, a piece starting at 140 gets 10.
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
    // Taken before the push, so it is the index the text is about to get.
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
        Keep(sprite->image);
    }
    it.first = static_cast<std::uint32_t>(vertices_.size());
    // An incomplete last triangle is left out: 7 vertices give a count of 6, and only those 6 are
    // copied.
    it.count = static_cast<std::uint32_t>(vertices.size() - vertices.size() % 3);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + it.count);
    items_.push_back(it);
}

namespace {
// A strict order: with equal keys neither comes before the other, which leaves the tie to the
// stable sort or to the ranks.
bool Before(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
}
} // namespace

// `ranks` is indexed by an item's position before sorting, so it needs an entry for each item.
void DrawList::SortBy(const std::vector<std::uint64_t>& ranks) {
    const size_t n = items_.size();
    order_.resize(n);
    for (size_t i = 0; i < n; ++i) order_[i] = {items_[i].key, static_cast<std::uint32_t>(i)};
    std::stable_sort(order_.begin(), order_.end(), [&](const Keyed& a, const Keyed& b) {
        if (Before(a.key, b.key)) return true;
        // Testing the other way round as well leaves the ranks to decide only between equal keys.
        if (Before(b.key, a.key)) return false;
        return ranks[a.index] < ranks[b.index];
    });
    scratch_.clear();
    scratch_.reserve(n);
    for (const Keyed& k : order_) scratch_.push_back(items_[k.index]);
    // Swapping keeps both buffers' memory for the next sort.
    items_.swap(scratch_);
}

void DrawList::Sort() {
    const auto& before = Before;
    const size_t n = items_.size();
    bool sorted = true;
    // Neighbours are enough to prove the list sorted, and equal keys pass. The remembered order is
    // then neither used nor changed.
    for (size_t i = 1; sorted && i < n; ++i) sorted = !before(items_[i].key, items_[i - 1].key);
    if (sorted) return;
    // A scene drawn again mostly gives the same keys in the same order: then the order
    // found last time holds again.
    bool same = lastKeys_.size() == n;
    // The keys are compared position by position in the order added. A stable sort depends on
    // nothing else, so equal keys throughout mean the same result.
    for (size_t i = 0; same && i < n; ++i) {
        const SortKey& a = lastKeys_[i];
        const SortKey& b = items_[i].key;
        same = a.layer == b.layer && a.order == b.order && a.depth == b.depth;
    }
    if (!same) {
        // The keys are sorted apart from the items (a sixth of their size), then the items
        // moved once.
        order_.resize(n);
        lastKeys_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            order_[i] = {items_[i].key, static_cast<std::uint32_t>(i)};
            lastKeys_[i] = items_[i].key;
        }
        std::stable_sort(order_.begin(), order_.end(), [&](const Keyed& a, const Keyed& b) { return before(a.key, b.key); });
        lastOrder_.resize(n);
        for (size_t i = 0; i < n; ++i) lastOrder_[i] = order_[i].index;
    }
    scratch_.clear();
    scratch_.reserve(n);
    // Each entry names the item that belongs at that place: depths 1, 3, 2 in one layer and order
    // give 1, 2, 0, which draws the farthest first.
    for (std::uint32_t index : lastOrder_) scratch_.push_back(items_[index]);
    items_.swap(scratch_);
}

} // namespace engine::render
