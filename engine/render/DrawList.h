#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

class Sprite;
struct SpriteImage;

// Where an item sorts: sorting layer index, order in layer, then depth (larger depth is
// farther away and drawn first), then the order items were added.
struct SortKey {
    int layer = 0;
    int order = 0;
    float depth = 0;
};

// Text to draw as one quad; the device rasterises and caches it (see TextCache).
struct TextSpec {
    std::string text;
    int pixelSize = 32;
    Color color = Color::white();   // untagged runs; <color=#RRGGBB> runs keep their own
    bool richText = true;
    enum class Align : std::uint8_t { Left, Center, Right } align = Align::Left;
    // The face to draw with ("" for the default); a character it lacks takes another face.
    std::string face;
    // Space added between lines, in hundredths of the pixel size (0: the fonts' own spacing).
    float lineSpacing = 0;
    // Lines longer than this many pixels wrap (0: only at line breaks): at spaces, and
    // between any two characters of Chinese and Japanese script.
    int wrapWidth = 0;
};

struct Vertex {
    Vector2 position;   // screen pixels, y down
    Color color;
    Vector2 uv;         // 0..1 over the image, when the triangles carry one
};

// One frame's drawing for one camera or overlay, in screen pixels (origin top-left, y down)
// of the logical screen. Built by renderers (and by the UI toolkit), sorted, then drawn by a
// RenderDevice. Items keep their sprite images alive until the list is cleared.
class DrawList final {
public:
    enum class Kind : std::uint8_t { Image, Fill, Text, Triangles, Clip };
    struct Item {
        Kind kind = Kind::Fill;
        SortKey key;
        const SpriteImage* image = nullptr;  // Image, optional for Triangles
        Rect src;                            // Image: pixels of the image
        Rect dst;                            // Image, Fill, Text: screen rectangle
        float angle = 0;                     // degrees clockwise on screen, about `centre`
        Vector2 centre;                      // relative to dst's top-left
        bool flipX = false, flipY = false;
        Color color = Color::white();
        std::uint32_t first = 0, count = 0;  // Text: index into texts; Triangles: vertex range
                                             // Clip: count 1 limits drawing to dst, 0 lifts it
    };

    void Clear();
    // A sprite's rect drawn into dst (rotation about centre, relative to dst). 9-sliced when
    // `sliced` and the sprite has borders: borders keep `borderScale` pixels per sprite pixel.
    void AddSprite(const SortKey& key, const Sprite& sprite, Rect dst, Color color, float angle = 0,
                   Vector2 centre = {}, bool flipX = false, bool flipY = false, bool sliced = false,
                   float borderScale = 1);
    void AddFill(const SortKey& key, Rect dst, Color color);
    void AddText(const SortKey& key, TextSpec text, Rect dst, Color tint = Color::white(), float angle = 0,
                 Vector2 centre = {});
    // Limits the items after it (in sorted order) to `screen`, within the camera's viewport;
    // null lifts the limit. Give it the same key as the items it limits.
    void AddClip(const SortKey& key, const Rect* screen);
    // Triangles (three vertices each); textured by `sprite`'s image when given.
    void AddTriangles(const SortKey& key, const std::vector<Vertex>& vertices, const Sprite* sprite = nullptr);

    // Stable sort by key: equal keys keep the order they were added in.
    void Sort();
    // Sorted by key, equal keys by rank (one for each item), equal ranks as added.
    void SortBy(const std::vector<std::uint64_t>& ranks);

    const std::vector<Item>& items() const { return items_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<TextSpec>& texts() const { return texts_; }
    bool empty() const { return items_.empty(); }

private:
    struct Keyed { SortKey key; std::uint32_t index; };
    std::vector<Item> items_;
    std::vector<Item> scratch_;
    std::vector<Keyed> order_;
    std::vector<SortKey> lastKeys_;       // the keys of the last list sorted, as added
    std::vector<std::uint32_t> lastOrder_;  // and its order
    std::vector<Vertex> vertices_;
    std::vector<TextSpec> texts_;
    void Keep(const std::shared_ptr<SpriteImage>& image);
    std::vector<std::shared_ptr<SpriteImage>> keepAlive_;
    std::array<const SpriteImage*, 8> recentKept_{};
    std::size_t nextKept_ = 0;
    const SpriteImage* lastKept_ = nullptr;
};

} // namespace engine::render
