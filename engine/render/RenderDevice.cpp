/*
 * Plays a DrawList onto an SDL renderer, either collecting pictures into batches, copying item by
 * item, or blitting straight into the software renderer's target surface. Draw picks the route,
 * and pictures and rasterised texts come from caches that hold a texture, a surface or both. When
 * blits and renderer calls mix, queued_ records that renderer commands may be waiting, and
 * BeforeDirect flushes them so that the drawing order holds. EndFrame has to run once a frame,
 * since it counts the frames by which unused pictures are dropped.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine::render {
namespace {

// Rounds as std::lround, without the library call (four a picture): in double, adding the
// half is exact for any float.
Uint8 Byte(float f) {
    const float m = Mathf::Clamp01(f) * 255.f;
    return m >= 0 ? static_cast<Uint8>(int(double(m) + 0.5)) : static_cast<Uint8>(std::lround(m));
}
SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
// Halves away from zero, as std::lround, without the library call (four a picture). In
// double, adding the half is exact for any float.
int Round(float v) {
    // The limits lie inside the range of int, so the casts below are defined for huge values too.
    // A value of -2.5 becomes -int(3.0), which is -3.
    const double d = std::clamp(double(v), -2.0e9, 2.0e9);
    return d >= 0 ? int(d + 0.5) : d < 0 ? -int(0.5 - d) : 0;  // NaN: 0
}
// Rounds the edges, not the size, so rectangles that touch still touch afterwards. From 0.4 with
// width 1.2 the edges become 0 and 2, and a neighbour starting at 1.6 also begins at 2.
SDL_Rect Snap(const SDL_FRect& r) {
    const int x = Round(r.x), y = Round(r.y);
    return {x, y, Round(r.x + r.w) - x, Round(r.y + r.h) - y};
}

void Modulate(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

// Red sits in the top byte and alpha in the lowest; SetSurfaceMods and SetState take the value
// apart in the same order. It is compared as one number to detect a change of tint.
std::uint32_t Pack(Color c) {
    if (c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1) return 0xFFFFFFFFu;  // most pictures
    return std::uint32_t(Byte(c.r)) << 24 | std::uint32_t(Byte(c.g)) << 16 | std::uint32_t(Byte(c.b)) << 8 | Byte(c.a);
}

void SetSurfaceMods(SDL_Surface* s, std::uint32_t mod, int blend) {
    SDL_SetSurfaceColorMod(s, Uint8(mod >> 24), Uint8(mod >> 16), Uint8(mod >> 8));
    SDL_SetSurfaceAlphaMod(s, Uint8(mod));
    SDL_SetSurfaceBlendMode(s, static_cast<SDL_BlendMode>(blend));
}

// A static ARGB8888 texture holding the surface's pixels, blending; null on failure.
SDL_Texture* TextureFromSurface(SDL_Renderer* renderer, SDL_Surface* s, bool smooth) {
    // The pixels are uploaded without conversion, so the surface must already be ARGB8888. It
    // remains the caller's to free.
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (smooth) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Sets `count` 32-bit pixels with ordinary (cached) stores. On x86 the string store is the
// fastest such fill by far: whole cache lines are written without being read first.
void Fill32(void* pixels, std::size_t count, Uint32 value) {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    // The instruction changes both the pointer and the count register, hence the "+" constraints,
    // and the memory clobber tells the compiler that the pixels were written.
    asm volatile("rep stosl" : "+D"(pixels), "+c"(count) : "a"(value) : "memory");
#else
    auto* p = static_cast<Uint32*>(pixels);
    std::fill(p, p + count, value);
#endif
}

// Scaled copies keep the nearest pixel unless the renderer was told otherwise.
bool NearestScaling() {
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
    return !hint || std::strcmp(hint, "0") == 0 || SDL_strcasecmp(hint, "nearest") == 0;
}

// Serves as both the interval between sweeps in EndFrame and the age limit, so a picture goes 601
// to 1200 frames after its last use.
constexpr std::int64_t kUnusedFrames = 600;

template <class T>
void AppendBytes(std::string& key, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    key.append(bytes, sizeof(T));
}

// Untagged text is rasterised white and tinted when drawn; tagged text keeps its colours.
bool HasColourTags(const TextSpec& t) { return t.richText && t.text.find("<color=") != std::string::npos; }

} // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer, Batching batching, SDL_Surface* target) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // Scaled pictures are filtered on graphics hardware; the software renderer keeps the
    // nearest pixel, its fast path.
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    smooth_ = !software;
    // Auto follows the renderer: batching on graphics hardware, item by item in software.
    batching_ = batching == Batching::On || (batching == Batching::Auto && smooth_);
    // target_ is kept only where blits can match the renderer: software, unbatched, four bytes per
    // pixel as Fill32 writes them, and nearest-pixel scaling. While it is null the direct route
    // stays off, and batching excludes it altogether.
    if (target && software && !batching_ && target->format->BytesPerPixel == 4 && NearestScaling()) target_ = target;
}

// An entry may hold a texture, a surface, both or neither. The device has to be destroyed before
// its renderer, because SDL frees a renderer's textures along with it.
RenderDevice::~RenderDevice() {
    for (auto& [id, e] : images_) {
        SDL_DestroyTexture(e.texture);
        SDL_FreeSurface(e.surface);
    }
    for (auto& e : textLru_) {
        SDL_DestroyTexture(e.texture);
        SDL_FreeSurface(e.surface);
    }
}

// Blits take surface pixels as coordinates, so the renderer must be drawing to its own output at
// scale 1 with a viewport covering all of the surface.
bool RenderDevice::CanDrawDirect() const {
    if (!target_ || SDL_GetRenderTarget(renderer_)) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w != target_->w || h != target_->h) return false;
    float sx = 0, sy = 0;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(renderer_, &viewport);
    return sx == 1 && sy == 1 && viewport.x == 0 && viewport.y == 0 && viewport.w == w && viewport.h == h;
}

// The flush comes before the clip, because flushing lets the renderer overwrite the surface's clip
// rectangle. Without it, older renderer commands would land on top of newer blits.
void RenderDevice::BeforeDirect() {
    if (queued_) {
        SDL_RenderFlush(renderer_);
        queued_ = false;
        targetClipSet_ = false;  // the renderer sets the surface's clip as it draws
    }
    if (!targetClipSet_) {
        const SDL_Rect r{clip_[0], clip_[1], clip_[2], clip_[3]};
        SDL_SetClipRect(target_, clipOn_ ? &r : nullptr);
        targetClipSet_ = true;
    }
}

// mods must be the record that belongs to this picture, as it tells which modulation and blend
// mode the surface currently has.
void RenderDevice::Blit(SDL_Surface* picture, Mods& mods, std::uint32_t modulation, int blend, const SDL_Rect* src,
                        SDL_Rect dst) {
    // As the renderer's copy (SDL's rectangle intersection, written out): the source limited
    // to the picture, nothing drawn for an empty destination or one wholly off the screen.
    SDL_Rect from{0, 0, picture->w, picture->h};
    if (src) {
        // A source from -2 with width 10 becomes 0 with width 8. The destination is not shrunk to
        // match, so the remaining source fills all of it.
        const int x1 = std::min(src->x + src->w, from.w), y1 = std::min(src->y + src->h, from.h);
        from.x = std::max(src->x, 0);
        from.y = std::max(src->y, 0);
        from.w = x1 - from.x;
        from.h = y1 - from.y;
    }
    if ((src && (src->w <= 0 || src->h <= 0)) || from.w <= 0 || from.h <= 0) return;
    // The renderer takes the destination as floats, which hold every whole number up to 2^24.
    const auto exact = [](int v) { return unsigned(v) + (1u << 24) <= (2u << 24); };
    // A trip through float gives the same rounding as the renderer: 16777217 becomes 16777216.
    if (!exact(dst.x) || !exact(dst.y) || !exact(dst.w) || !exact(dst.h))
        dst = {int(float(dst.x)), int(float(dst.y)), int(float(dst.w)), int(float(dst.h))};
    if (dst.w <= 0 || dst.h <= 0 || dst.x >= target_->w || dst.y >= target_->h || dst.x + dst.w <= 0 || dst.y + dst.h <= 0)
        return;
    // Left until the picture is known to be visible, so a skipped one causes no flush.
    if (queued_ || !targetClipSet_) BeforeDirect();
    ++counters_.blits;
    // Changing these settings makes SDL choose its blit routine again, so they are touched only
    // when they differ from the recorded ones.
    if (modulation != mods.modulation || blend != mods.blend) {
        SetSurfaceMods(picture, modulation, blend);
        mods = {modulation, blend};
    }
    // Equal sizes need no scaling, and SDL_BlitSurface clips at the surface edge by itself.
    if (from.w == dst.w && from.h == dst.h) {
        SDL_BlitSurface(picture, &from, target_, &dst);
    } else if (dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= target_->w && dst.y + dst.h <= target_->h) {
        SDL_BlitScaled(picture, &from, target_, &dst);
    } else {
        // Scaled across the edge: scaled whole on its own first, then blitted, so the
        // clipping keeps the proportion.
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, picture->format->format);
        // Without memory for the intermediate surface the picture is left out.
        if (!scaled) return;
        // The first pass copies the raw pixels, alpha included. Tint and blending are applied
        // once, in the second blit, and mods is updated to match what the picture's surface now
        // holds.
        SetSurfaceMods(picture, 0xFFFFFFFFu, SDL_BLENDMODE_NONE);
        mods = {0xFFFFFFFFu, SDL_BLENDMODE_NONE};
        SDL_Rect all{0, 0, dst.w, dst.h};
        SDL_BlitScaled(picture, &from, scaled, &all);
        SetSurfaceMods(scaled, modulation, blend);
        SDL_BlitSurface(scaled, nullptr, target_, &dst);
        SDL_FreeSurface(scaled);
    }
}

void RenderDevice::Fill(Rect screen, Color c, bool blend) {
    // The last clip was empty, so nothing may show; the renderer itself was not told about it.
    if (clipEmpty_) return;
    ++counters_.fills;
    // An opaque fill of the whole target is the renderer's clear: on a GL driver that
    // compiles a program for each drawing state it meets (software GL), a full-screen
    // backdrop on the first frame then costs no compile of its own.
    if (!target_ && Byte(c.a) == 255 && CoversTarget(screen)) {
        ++counters_.clears;
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), 255);
        SDL_RenderClear(renderer_);
        queued_ = true;
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect r = ToSdl(screen);
    SDL_RenderFillRectF(renderer_, &r);
    // Fills go through the renderer even when pictures are blitted, so the next blit has to flush
    // them first.
    queued_ = true;
}

// The direct branch writes the pixel rows itself and so ignores the clip, as SDL_RenderClear does.
// The route is decided anew here because the caller may have changed the renderer since the last
// call.
void RenderDevice::Clear(Color c) {
    direct_ = CanDrawDirect();
    if (!direct_) {
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderClear(renderer_);
        queued_ = true;
        return;
    }
    // Whatever the caller queued goes first.
    queued_ = true;
    BeforeDirect();
    const Uint32 value = SDL_MapRGBA(target_->format, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    const bool lock = SDL_MUSTLOCK(target_);
    if (lock && SDL_LockSurface(target_) != 0) return;
    auto* pixels = static_cast<std::uint8_t*>(target_->pixels);
    // Rows without padding form one block and take a single fill; otherwise each row is filled
    // alone and its padding stays untouched.
    if (target_->pitch == target_->w * 4) {
        Fill32(pixels, std::size_t(target_->w) * std::size_t(target_->h), value);
    } else {
        for (int y = 0; y < target_->h; ++y) Fill32(pixels + std::ptrdiff_t(y) * target_->pitch, std::size_t(target_->w), value);
    }
    if (lock) SDL_UnlockSurface(target_);
}

// Tells whether a rectangle reaches every pixel that a clear would paint. With a logical size set,
// coordinates are in logical units and a different proportion leaves bars outside them, so the
// answer is then no.
bool RenderDevice::CoversTarget(Rect screen) const {
    int w = 0, h = 0;
    SDL_RenderGetLogicalSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) {
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
    } else if (!FillsTarget(w, h)) {
        return false;
    }
    const auto covers = [w, h](float x, float y, float xMax, float yMax) {
        return x <= 0 && y <= 0 && xMax >= float(w) && yMax >= float(h);
    };
    // An active clip smaller than the target would hide part of the fill, but a clear would paint
    // there too.
    if (clipOn_ && !covers(float(clip_[0]), float(clip_[1]), float(clip_[0] + clip_[2]), float(clip_[1] + clip_[3])))
        return false;
    return covers(screen.x, screen.y, screen.xMax(), screen.yMax());
}

bool RenderDevice::FillsTarget(int width, int height) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // Compares proportions by cross-multiplying, in 64 bits to avoid overflow: 1280x720 against
    // 640x360 gives 460800 on both sides.
    return std::int64_t(w) * height == std::int64_t(h) * width;
}

// Null removes the clip. Clearing targetClipSet_ makes the next blit bring the surface's own clip
// up to date.
void RenderDevice::SetClip(const Rect* screen) {
    clipEmpty_ = false;
    targetClipSet_ = false;
    clipOn_ = false;
    if (!screen) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        // Left as the caller would find a surface of its own.
        if (target_ && !queued_) {
            SDL_SetClipRect(target_, nullptr);
            targetClipSet_ = true;
        }
        return;
    }
    // Rounds outwards so that partly covered pixels stay visible: 10.3 to 20.2 becomes 10 to 21, a
    // width of 11.
    const int x0 = int(std::floor(screen->x)), y0 = int(std::floor(screen->y));
    SDL_Rect r{x0, y0, int(std::ceil(screen->xMax())) - x0, int(std::ceil(screen->yMax())) - y0};
    // SDL reads an empty clip rectangle as no clipping at all; here it hides everything.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    // An empty clip leaves the renderer's previous rectangle in place; Fill and Draw go by
    // clipEmpty_ instead.
    if (!clipEmpty_) {
        SDL_RenderSetClipRect(renderer_, &r);
        clipOn_ = true;
        clip_[0] = r.x;
        clip_[1] = r.y;
        clip_[2] = r.w;
        clip_[3] = r.h;
    }
}

// Finds or creates the cached entry of a picture and marks it as used in this frame. The pixels
// are read only on a miss.
RenderDevice::ImageEntry* RenderDevice::EntryOf(const SpriteImage& image) {
    // Scenes take turns among a few pictures: the last ones used skip the map.
    for (const auto& [id, recent] : recent_)
        if (id == image.id) {
            recent->lastUsed = frame_;
            return recent;
        }
    ImageEntry* entry = nullptr;
    if (auto it = images_.find(image.id); it != images_.end()) {
        it->second.lastUsed = frame_;
        entry = &it->second;
    } else {
        const auto& px = image.pixels();
        ImageEntry made;
        made.lastUsed = frame_;
        // Pixels of the wrong size still produce an entry, with neither texture nor surface.
        // Drawing then skips the picture, and the conversion is not attempted on each use.
        if (px.width > 0 && px.height > 0 && px.pixels.size() == size_t(px.width) * size_t(px.height) * 4) {
            // ARGB8888 is the software renderer's fast blending format.
            SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (argb) {
                SDL_ConvertPixels(px.width, px.height, SDL_PIXELFORMAT_RGBA32, px.pixels.data(), px.width * 4,
                                  SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch);
                // With a target the surface is what gets drawn, and TextureFor makes a texture
                // later if one is needed. Otherwise only the texture is kept.
                if (target_) {
                    made.surface = argb;
                } else {
                    made.texture = TextureFromSurface(renderer_, argb, smooth_);
                    made.textureFailed = !made.texture;
                    // Records the blend mode that TextureFromSurface has set, so the comparison in
                    // SetState starts from the true state.
                    if (made.texture) made.textureMods.blend = SDL_BLENDMODE_BLEND;
                    else Log::Error(std::string("A sprite texture could not be made: ") + SDL_GetError());
                    SDL_FreeSurface(argb);
                }
            } else {
                Log::Error(std::string("A sprite's pixels could not be held: ") + SDL_GetError());
            }
        }
        bool solid = !px.pixels.empty();
        // Alpha is the fourth byte of each pixel, so the scan visits bytes 3, 7, 11 and so on,
        // stopping at the first that is not 255. Opaque pictures are later drawn without blending.
        for (size_t i = 3; solid && i < px.pixels.size(); i += 4) solid = px.pixels[i] == 255;
        made.opaque = solid;
        entry = &images_.insert_or_assign(image.id, made).first->second;
    }
    // Map entries keep their place when others are added, so the pointer holds until EndFrame.
    recent_[nextRecent_] = {image.id, entry};
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return entry;
}

// The entry keeps ownership of the texture, which is null when it could not be made.
SDL_Texture* RenderDevice::TextureOf(const SpriteImage& image, bool* opaque) {
    ImageEntry* e = EntryOf(image);
    if (opaque) *opaque = e->opaque;
    return TextureFor(*e);
}

SDL_Texture* RenderDevice::TextureFor(ImageEntry& e) {
    // A kept surface gets its texture on first demand, for turned or flipped pictures or while
    // direct drawing is off. textureFailed limits a failing creation to one attempt and one log
    // line.
    if (!e.texture && e.surface && !e.textureFailed) {
        e.texture = TextureFromSurface(renderer_, e.surface, smooth_);
        e.textureFailed = !e.texture;
        e.textureMods = {0xFFFFFFFFu, SDL_BLENDMODE_BLEND};
        if (!e.texture) Log::Error(std::string("A sprite texture could not be made: ") + SDL_GetError());
    }
    return e.texture;
}

SDL_Texture* RenderDevice::TextureFor(TextEntry& e) {
    if (!e.texture && e.surface && !e.textureFailed) {
        e.texture = TextureFromSurface(renderer_, e.surface, smooth_);
        e.textureFailed = !e.texture;
        // The surface was counted when the entry was made, so the texture adds the same amount
        // again.
        if (e.texture) textBytes_ += std::size_t(e.width) * std::size_t(e.height) * 4;
        else Log::Warning("Text of " + std::to_string(e.width) + "x" + std::to_string(e.height) + " pixels cannot be drawn: " + SDL_GetError());
    }
    return e.texture;
}

// The entry must have a texture, so callers check TextureFor first.
void RenderDevice::SetState(ImageEntry& e, Color c, int blend) {
    // Skipped when unchanged: most pictures are drawn untinted frame after frame.
    const std::uint32_t mod = Pack(c);
    if (mod != e.textureMods.modulation) {
        SDL_SetTextureColorMod(e.texture, Uint8(mod >> 24), Uint8(mod >> 16), Uint8(mod >> 8));
        SDL_SetTextureAlphaMod(e.texture, Uint8(mod));
        e.textureMods.modulation = mod;
    }
    if (blend != e.textureMods.blend) {
        SDL_SetTextureBlendMode(e.texture, static_cast<SDL_BlendMode>(blend));
        e.textureMods.blend = blend;
    }
}

// The size is filled in even when null is returned. The texture belongs to the cache and may be
// destroyed when later texts push it out.
SDL_Texture* RenderDevice::TextTexture(const TextSpec& text, int& width, int& height) {
    TextEntry* e = TextEntryOf(text);
    width = e->width;
    height = e->height;
    return TextureFor(*e);
}

// Returns the entry moved to the front of the list, which is ordered by last use. The pointer is
// good until later texts push the entry out.
RenderDevice::TextEntry* RenderDevice::TextEntryOf(const TextSpec& text) {
    const bool tagged = HasColourTags(text);
    // Built for every label every frame, so no number formatting: the fields' raw bytes.
    std::string key;
    key.reserve(text.text.size() + 24);
    AppendBytes(key, text.pixelSize);
    AppendBytes(key, text.wrapWidth);
    AppendBytes(key, text.lineSpacing);
    key += char('0' + int(text.align));
    key += text.richText ? 'r' : 'p';
    key += char('0' + int(FontLibrary::FaceNamed(text.face)));
    // The colour is part of the key only for tagged text, whose untagged stretches have it baked
    // in. Untagged text is shared by all colours and tinted when drawn.
    if (tagged) {
        for (float f : {text.color.r, text.color.g, text.color.b, text.color.a}) key += char(Byte(f));
    }
    key += '|';
    key += text.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        // Splicing moves the node without copying it, so the iterators stored in texts_ stay
        // valid.
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        return &*it->second;
    }
    TextSpec plain = text;
    if (!tagged) plain.color = Color::white();
    SDL_Surface* s = FontLibrary::Get().Rasterise(plain);
    TextEntry made;
    made.key = key;
    // A text that could not be rasterised is cached with size 0 by 0, so it is not tried again on
    // every frame.
    if (s) {
        made.width = s->w;
        made.height = s->h;
        // In the sprites' format: the software renderer blends ARGB8888 onto its target
        // without swapping channels per pixel, several times faster than the glyphs' RGBA.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (argb && target_) {
            made.surface = argb;
        } else if (argb) {
            made.texture = TextureFromSurface(renderer_, argb, smooth_);
            made.textureFailed = !made.texture;
            SDL_FreeSurface(argb);
        }
        if (!made.texture && !made.surface)
            Log::Warning("Text of " + std::to_string(made.width) + "x" + std::to_string(made.height) +
                         " pixels cannot be drawn: " + SDL_GetError());
    }
    const std::size_t bytes = std::size_t(made.width) * std::size_t(made.height) * 4;
    textLru_.push_front(std::move(made));
    texts_[key] = textLru_.begin();
    textBytes_ += bytes;
    // Drops the texts unused for longest until both limits hold. At least one entry stays, because
    // the new one is about to be returned even if it exceeds the byte limit alone.
    while (textLru_.size() > 1 && (textLru_.size() > kTextCacheSize || textBytes_ > kTextCacheBytes)) {
        const TextEntry& old = textLru_.back();
        const std::size_t each = std::size_t(old.width) * std::size_t(old.height) * 4;
        // Takes off what was added: once for the entry and once more if TextureFor made a texture
        // beside the surface.
        textBytes_ -= each * ((old.texture && old.surface) ? 2 : 1);
        SDL_DestroyTexture(old.texture);
        SDL_FreeSurface(old.surface);
        // old refers into the last list node, so its key has to be used before that node is
        // popped.
        texts_.erase(old.key);
        textLru_.pop_back();
    }
    return &textLru_.front();
}

// Draws the items in list order within bounds. When batching, pictures may be moved to an earlier
// batch, and the list has to stay unchanged until the final flush because pending entries point
// into it.
void RenderDevice::Draw(const DrawList& list, const Rect* bounds) {
    direct_ = CanDrawDirect();
    queued_ = true;  // whatever the caller queued goes before the blits
    SetClip(bounds);
    for (const auto& it : list.items()) {
        if (it.kind == DrawList::Kind::Clip) {
            // Queued pictures belong to the clip in force when they were queued, so they are drawn
            // before it changes.
            if (batching_) FlushPending(list);
            // A count of 0 ends the clip and goes back to bounds.
            if (it.count == 0) {
                SetClip(bounds);
                continue;
            }
            Rect r = it.dst;
            if (bounds) {
                float x0 = std::max(r.x, bounds->x), y0 = std::max(r.y, bounds->y);
                float x1 = std::min(r.xMax(), bounds->xMax()), y1 = std::min(r.yMax(), bounds->yMax());
                // Rectangles that do not meet get size 0, which SetClip turns into hiding
                // everything: bounds ending at 100 and a clip from 120 to 150 give width 0.
                r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
            }
            SetClip(&r);
            continue;
        }
        if (clipEmpty_) continue;
        if (!batching_) {
            DrawItem(list, it);
        } else if (it.kind == DrawList::Kind::Image) {
            QueueImage(it);
        } else if (it.kind == DrawList::Kind::Triangles) {
            QueueOther(it, nullptr);
        } else {
            // Text and fills: their rectangle (turned texts: the circle it turns in).
            Rect r = it.dst;
            if (it.angle != 0) {
                // With the centre inside the rectangle no corner is farther away than the
                // diagonal: 60 by 80 gives 100, plus 1 as a margin.
                const float reach = std::sqrt(r.width * r.width + r.height * r.height) + 1;
                const float cx = r.x + it.centre.x, cy = r.y + it.centre.y;
                r = {cx - reach, cy - reach, 2 * reach, 2 * reach};
            }
            QueueOther(it, &r);
        }
    }
    if (batching_) FlushPending(list);
}

// Uses a blit when the picture is neither turned nor flipped and its surface may be drawn
// directly; otherwise it goes through the texture.
void RenderDevice::DrawImage(const DrawList::Item& it) {
    ImageEntry& e = *EntryOf(*it.image);
    // Opaque pictures copy without blending (much cheaper in software).
    const int blend = e.opaque && it.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const SDL_Rect src{int(it.src.x), int(it.src.y), int(it.src.width), int(it.src.height)};
    SDL_FRect dst = ToSdl(it.dst);
    const bool straight = it.angle == 0 && !it.flipX && !it.flipY;
    if (straight && direct_ && e.surface) {
        ++counters_.copies;
        Blit(e.surface, e.surfaceMods, Pack(it.color), blend, &src, Snap(dst));
        return;
    }
    SDL_Texture* texture = TextureFor(e);
    if (!texture) return;
    SetState(e, it.color, blend);
    ++counters_.copies;
    queued_ = true;
    if (straight) {
        // Whole pixels: an unscaled copy is the software renderer's fast path.
        SDL_Rect whole = Snap(dst);
        SDL_RenderCopy(renderer_, texture, &src, &whole);
    } else {
        // SDL takes the turning point relative to the top left corner of the destination.
        SDL_FPoint c{it.centre.x, it.centre.y};
        int flip = (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, it.angle, &c, static_cast<SDL_RendererFlip>(flip));
    }
}

void RenderDevice::DrawItem(const DrawList& list, const DrawList::Item& it) {
    switch (it.kind) {
    case DrawList::Kind::Clip:
        break;
    case DrawList::Kind::Fill:
        Fill(it.dst, it.color);
        break;
    case DrawList::Kind::Image:
        DrawImage(it);
        break;
    case DrawList::Kind::Text: {
        const TextSpec& spec = list.texts()[it.first];
        TextEntry& e = *TextEntryOf(spec);
        const int w = e.width, h = e.height;
        // Tagged text already contains its colours and takes just the item's tint. Other text was
        // rasterised white, so its own colour is multiplied in here.
        Color c = HasColourTags(spec) ? it.color
                                      : Color{spec.color.r * it.color.r, spec.color.g * it.color.g,
                                              spec.color.b * it.color.b, spec.color.a * it.color.a};
        SDL_FRect dst = ToSdl(it.dst);
        // A rectangle without size means the text's natural size in pixels.
        if (dst.w <= 0 || dst.h <= 0) { dst.w = float(w); dst.h = float(h); }
        if (it.angle == 0 && direct_ && e.surface) {
            ++counters_.copies;
            Blit(e.surface, e.surfaceMods, Pack(c), SDL_BLENDMODE_BLEND, nullptr, Snap(dst));
            break;
        }
        SDL_Texture* t = TextureFor(e);
        if (!t) break;
        Modulate(t, c);
        ++counters_.copies;
        queued_ = true;
        if (it.angle == 0) {
            SDL_Rect whole = Snap(dst);
            SDL_RenderCopy(renderer_, t, nullptr, &whole);
        } else {
            SDL_FPoint c2{it.centre.x, it.centre.y};
            SDL_RenderCopyExF(renderer_, t, nullptr, &dst, it.angle, &c2, SDL_FLIP_NONE);
        }
        break;
    }
    case DrawList::Kind::Triangles: {
        SDL_Texture* t = nullptr;
        if (it.image) {
            ImageEntry& e = *EntryOf(*it.image);
            t = TextureFor(e);
            // The vertices carry the colour, so the texture is reset to white to avoid a tint left
            // from an earlier draw. Without a texture the triangles show their vertex colours
            // alone.
            if (t) SetState(e, Color::white(), SDL_BLENDMODE_BLEND);
        }
        const auto& verts = list.vertices();
        std::vector<SDL_Vertex> sdlVerts(it.count);
        for (std::uint32_t k = 0; k < it.count; ++k) {
            const Vertex& v = verts[it.first + k];
            sdlVerts[k] = {{v.position.x, v.position.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                           {v.uv.x, v.uv.y}};
        }
        // SDL uses the renderer's blend mode for geometry without a texture, and the texture's own
        // mode otherwise.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ++counters_.geometryCalls;
        queued_ = true;
        SDL_RenderGeometry(renderer_, t, sdlVerts.data(), int(sdlVerts.size()), nullptr, 0);
        break;
    }
    }
}

namespace {
// Strict comparisons mean that rectangles sharing just an edge do not overlap, so adjoining tiles
// can still be batched.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}
Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}
// How far back a picture looks for a batch to join; bounds the work per picture.
constexpr std::size_t kBatchLookBack = 32;
} // namespace

void RenderDevice::QueueImage(const DrawList::Item& it) {
    ImageEntry& e = *EntryOf(*it.image);
    if (!TextureFor(e)) return;
    const int blend = e.opaque && it.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // The quad as the copy path would place it: whole pixels when neither turned nor flipped.
    const float tw = float(it.image->width()), th = float(it.image->height());
    const SDL_Rect src{int(it.src.x), int(it.src.y), int(it.src.width), int(it.src.height)};
    // Texture coordinates are fractions of the picture: a source from 16 with width 16 in a
    // picture 64 wide runs from 0.25 to 0.5.
    float u0 = float(src.x) / tw, u1 = float(src.x + src.w) / tw;
    float v0 = float(src.y) / th, v1 = float(src.y + src.h) / th;
    // Flipping swaps the texture coordinates and leaves the corners where they are.
    if (it.flipX) std::swap(u0, u1);
    if (it.flipY) std::swap(v0, v1);
    SDL_FRect dst = ToSdl(it.dst);
    if (it.angle == 0 && !it.flipX && !it.flipY) {
        const SDL_Rect whole = Snap(dst);
        dst = {float(whole.x), float(whole.y), float(whole.w), float(whole.h)};
    }
    float xs[4] = {0, dst.w, dst.w, 0}, ys[4] = {0, 0, dst.h, dst.h};
    if (it.angle != 0) {
        const double a = double(it.angle) * (3.14159265358979323846 / 180.0);
        const float c = float(std::cos(a)), s = float(std::sin(a));
        for (int k = 0; k < 4; ++k) {
            const float dx = xs[k] - it.centre.x, dy = ys[k] - it.centre.y;
            // Turns the corner about the centre. With y pointing down a positive angle goes
            // clockwise, as in SDL: at 90 degrees about the origin (10, 0) moves to (0, 10).
            xs[k] = it.centre.x + dx * c - dy * s;
            ys[k] = it.centre.y + dx * s + dy * c;
        }
    }
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    const std::uint8_t rgba[4] = {Byte(it.color.r), Byte(it.color.g), Byte(it.color.b), Byte(it.color.a)};
    // Four corners are added per picture, so this number times 4 finds its first corner in quads_.
    const auto quad = static_cast<std::uint32_t>(quads_.size() / 4);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 4; ++k) {
        Corner corner{dst.x + xs[k], dst.y + ys[k], {rgba[0], rgba[1], rgba[2], rgba[3]}, us[k], vs[k]};
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
        quads_.push_back(corner);
    }
    const Rect bounds{x0, y0, x1 - x0, y1 - y0};
    // Join the nearest batch of the same texture and blending, unless something drawn
    // after it overlaps this picture.
    for (std::size_t back = 0; back < pendingUsed_ && back < kBatchLookBack; ++back) {
        Pending& p = pending_[pendingUsed_ - 1 - back];
        // Tested before the overlap because a batch draws its pictures in the order they joined,
        // so covering its own earlier ones keeps the order right.
        if (!p.item && p.entry == &e && p.blend == blend) {
            p.quads.push_back(quad);
            p.bounds = Union(p.bounds, bounds);
            return;
        }
        if (Overlap(p.bounds, bounds)) break;
    }
    // Slots below pendingUsed_ are live and the rest are left from earlier flushes, so their quad
    // vectors can be reused without allocating.
    if (pendingUsed_ == pending_.size()) pending_.emplace_back();
    Pending& p = pending_[pendingUsed_++];
    p.item = nullptr;
    p.entry = &e;
    p.blend = blend;
    p.bounds = bounds;
    p.quads.clear();
    p.quads.push_back(quad);
}

void RenderDevice::QueueOther(const DrawList::Item& it, const Rect* bounds) {
    if (pendingUsed_ == pending_.size()) pending_.emplace_back();
    Pending& p = pending_[pendingUsed_++];
    // Points into the draw list instead of copying the item.
    p.item = &it;
    p.entry = nullptr;
    // Without a rectangle, nothing later passes it.
    p.bounds = bounds ? *bounds : Rect{-1e30f, -1e30f, 2e30f, 2e30f};
    p.quads.clear();
}

// Draws the pending entries in order and empties the queue. Other items go through DrawItem at
// their place between the batches. queued_ is not set for batches, as batching rules out direct
// blits.
void RenderDevice::FlushPending(const DrawList& list) {
    for (std::size_t i = 0; i < pendingUsed_; ++i) {
        Pending& p = pending_[i];
        if (p.item) {
            DrawItem(list, *p.item);
            continue;
        }
        // The texture's own colour stays white: each corner carries its picture's tint.
        SetState(*p.entry, Color::white(), p.blend);
        corners_.clear();
        indices_.clear();
        for (std::uint32_t q : p.quads) {
            const int at = static_cast<int>(corners_.size());
            corners_.insert(corners_.end(), quads_.begin() + std::ptrdiff_t(q) * 4, quads_.begin() + std::ptrdiff_t(q) * 4 + 4);
            // Each picture is two triangles sharing the diagonal from its first to its third
            // corner; the second picture uses 4, 5, 6 and 4, 6, 7.
            indices_.insert(indices_.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
        }
        ++counters_.geometryCalls;
        ++counters_.batches;
        counters_.batchedPictures += std::int64_t(p.quads.size());
        // Position, colour and texture coordinates lie side by side in Corner, so all three
        // strides are its size. A batch holds at least one picture, so corners_[0] exists.
        SDL_RenderGeometryRaw(renderer_, p.entry->texture, &corners_[0].x, int(sizeof(Corner)),
                              reinterpret_cast<const SDL_Color*>(corners_[0].rgba), int(sizeof(Corner)), &corners_[0].u,
                              int(sizeof(Corner)), int(corners_.size()), indices_.data(), int(indices_.size()),
                              int(sizeof(int)));
    }
    pendingUsed_ = 0;
    quads_.clear();
}

// Sweeps the picture cache on every 600th frame. Texts are not aged here; TextEntryOf limits them
// by count and bytes.
void RenderDevice::EndFrame() {
    ++frame_;
    if (frame_ % kUnusedFrames != 0) return;
    // These pointers lead into images_, so they are cleared before entries are erased. EntryOf
    // fills them again.
    recent_.fill({0, nullptr});
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            SDL_DestroyTexture(it->second.texture);
            SDL_FreeSurface(it->second.surface);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::render
