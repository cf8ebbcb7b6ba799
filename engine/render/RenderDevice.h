#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::render {

// Draws DrawLists on one SDL renderer and keeps what it made for it: a texture per sprite
// image (made on first use) and the rasterised text quads (least recently used go first).
// Must be destroyed before its SDL renderer. Main thread only.
class RenderDevice final {
public:
    explicit RenderDevice(SDL_Renderer* renderer);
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

    static constexpr std::size_t kTextCacheSize = 1024;
    static constexpr std::size_t kTextCacheBytes = 32u << 20;

private:
    struct ImageEntry { SDL_Texture* texture; std::int64_t lastUsed; bool opaque; };
    struct TextEntry { std::string key; SDL_Texture* texture; int width, height; };

    SDL_Renderer* renderer_;
    std::int64_t frame_ = 0;
    bool clipEmpty_ = false;
    bool smooth_ = false;
    std::unordered_map<std::uint64_t, ImageEntry> images_;
    std::list<TextEntry> textLru_;  // most recent first
    std::size_t textBytes_ = 0;
    std::unordered_map<std::string, std::list<TextEntry>::iterator> texts_;
};

} // namespace engine::render
