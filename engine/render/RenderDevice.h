#pragma once
#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine::render {

// Draws DrawLists on one SDL renderer and keeps what it made for it: a texture per sprite
// image (made on first use) and the rasterised text quads (least recently used go first).
// Must be destroyed before its SDL renderer. Main thread only.
class RenderDevice final {
public:
    // Batching: pictures sharing a texture and blending go to the renderer as one
    // SDL_RenderGeometry call. A picture may join a batch begun earlier in the list when
    // nothing drawn in between overlaps it, so the frame looks the same. Auto batches on
    // graphics hardware; the software renderer copies each picture (its fast path).
    enum class Batching { Auto, Off, On };
    // What the device asked of the renderer since it was made or the counters were reset.
    struct Counters {
        std::int64_t copies = 0;          // pictures and texts copied one by one
        std::int64_t blits = 0;           // of those, blitted straight onto the target surface
        std::int64_t geometryCalls = 0;   // SDL_RenderGeometry calls: batches and triangle items
        std::int64_t batches = 0;         // of those, batches of pictures
        std::int64_t batchedPictures = 0; // pictures drawn inside batches
        std::int64_t fills = 0;
        std::int64_t clears = 0;          // of those, opaque fills of the whole target sent as clears
    };

    // target: the surface a software renderer draws on (SDL_CreateSoftwareRenderer's), when
    // the caller has it. While the renderer maps the logical screen onto it one to one, the
    // device blits pictures and texts that are not turned or flipped straight onto it, with
    // the blits the renderer itself would make (so the same pixels) but without its command
    // queue, and clears it with ordinary stores, which leave the target in the cache for the
    // blits that follow; SDL's own fill bypasses the cache.
    explicit RenderDevice(SDL_Renderer* renderer, Batching batching = Batching::Auto, SDL_Surface* target = nullptr);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    void Fill(Rect screen, Color color, bool blend = true);
    // The whole target, bars and clip ignored, set to the colour.
    void Clear(Color color);
    // Whether a logical screen of width x height covers the whole target (no bars).
    bool FillsTarget(int width, int height) const;
    // Limits drawing to the rectangle (screen pixels, y down); null lifts the limit.
    void SetClip(const Rect* screen);
    // Draws the items in list order; `bounds` (screen pixels) limits everything, clip items too.
    void Draw(const DrawList& list, const Rect* bounds = nullptr);
    // Drops textures not used for a while; call once a frame.
    void EndFrame();

    // opaque (optional): set to whether every pixel of the image is fully opaque.
    SDL_Texture* TextureOf(const SpriteImage& image, bool* opaque = nullptr);
    // The text's texture and pixel size; null for empty text or without fonts.
    SDL_Texture* TextTexture(const TextSpec& text, int& width, int& height);

    bool batching() const { return batching_; }
    // Whether the last Clear or Draw went straight onto the target surface.
    bool direct() const { return direct_; }
    const Counters& counters() const { return counters_; }
    void ResetCounters() { counters_ = {}; }

    static constexpr std::size_t kTextCacheSize = 1024;
    static constexpr std::size_t kTextCacheBytes = 32u << 20;

private:
    // Colour, alpha and blend mode last set on a texture or surface, so unchanged ones are
    // not set again.
    struct Mods {
        std::uint32_t modulation = 0xFFFFFFFFu;  // r, g, b, a bytes from the top
        int blend = -1;                          // -1: not known
    };
    // A picture's pixels: a texture, and with a target surface a surface to blit from (the
    // texture then made only when the renderer must draw the picture itself).
    struct ImageEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        std::int64_t lastUsed = 0;
        bool opaque = false;
        bool textureFailed = false;
        Mods textureMods, surfaceMods;
    };
    struct TextEntry {
        std::string key;
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        int width = 0, height = 0;
        bool textureFailed = false;
        Mods surfaceMods;
    };
    // A corner of a batched picture: screen position, colour bytes (r, g, b, a), texture
    // position. Four make a quad.
    struct Corner { float x, y; std::uint8_t rgba[4]; float u, v; };
    // One pending draw while batching: a batch of pictures, or one other item.
    struct Pending {
        const DrawList::Item* item = nullptr;  // not a batch: this item
        ImageEntry* entry = nullptr;           // batch: its texture's entry
        int blend = 0;
        Rect bounds;
        std::vector<std::uint32_t> quads;      // batch: its quads, by index in quads_
    };

    ImageEntry* EntryOf(const SpriteImage& image);
    SDL_Texture* TextureFor(ImageEntry& e);
    SDL_Texture* TextureFor(TextEntry& e);
    TextEntry* TextEntryOf(const TextSpec& text);
    void SetState(ImageEntry& e, Color color, int blend);
    // Direct drawing: whether this renderer and target allow it now; runs the renderer's
    // queued commands first so the order holds; blits as the renderer's copy would.
    bool CanDrawDirect() const;
    // Whether the rectangle (screen pixels), inside the clip, covers the whole target.
    bool CoversTarget(Rect screen) const;
    void BeforeDirect();
    void Blit(SDL_Surface* picture, Mods& mods, std::uint32_t modulation, int blend, const SDL_Rect* src, SDL_Rect dst);
    void DrawItem(const DrawList& list, const DrawList::Item& it);
    void DrawImage(const DrawList::Item& it);
    // Batching: queues a picture, or another item, among the pending draws.
    void QueueImage(const DrawList::Item& it);
    void QueueOther(const DrawList::Item& it, const Rect* bounds);
    void FlushPending(const DrawList& list);

    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    bool batching_ = false;
    bool direct_ = false;
    bool queued_ = false;          // the renderer may hold commands not yet run
    bool targetClipSet_ = false;   // the target surface's clip rectangle is clip_ (or none)
    bool clipOn_ = false;
    int clip_[4] = {};             // x, y, w, h while clipOn_
    Counters counters_;
    std::vector<Pending> pending_;   // pendingUsed_ of them in use (their vectors are kept)
    std::size_t pendingUsed_ = 0;
    std::vector<Corner> quads_;      // every pending quad, four corners each
    std::vector<Corner> corners_;    // one batch's corners as sent
    std::vector<int> indices_;
    std::array<std::pair<std::uint64_t, ImageEntry*>, 4> recent_{};  // image ids start at 1
    std::size_t nextRecent_ = 0;
    std::int64_t frame_ = 0;
    bool clipEmpty_ = false;
    bool smooth_ = false;
    std::unordered_map<std::uint64_t, ImageEntry> images_;
    std::list<TextEntry> textLru_;  // most recent first
    std::size_t textBytes_ = 0;
    std::unordered_map<std::string, std::list<TextEntry>::iterator> texts_;
};

} // namespace engine::render
