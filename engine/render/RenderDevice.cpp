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

Uint8 Byte(float f) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(f) * 255.f)); }
SDL_FRect ToSdl(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
SDL_Rect Snap(const SDL_FRect& r) {
    const int x = int(std::lround(r.x)), y = int(std::lround(r.y));
    return {x, y, int(std::lround(r.x + r.w)) - x, int(std::lround(r.y + r.h)) - y};
}

void Modulate(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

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

RenderDevice::RenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // Scaled pictures are filtered on graphics hardware; the software renderer keeps the
    // nearest pixel, its fast path.
    smooth_ = SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

RenderDevice::~RenderDevice() {
    for (auto& [id, e] : images_) SDL_DestroyTexture(e.texture);
    for (auto& e : textLru_) SDL_DestroyTexture(e.texture);
}

void RenderDevice::Fill(Rect screen, Color c, bool blend) {
    if (clipEmpty_) return;
    SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_FRect r = ToSdl(screen);
    SDL_RenderFillRectF(renderer_, &r);
}

void RenderDevice::Clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
}

bool RenderDevice::FillsTarget(int width, int height) const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    return std::int64_t(w) * height == std::int64_t(h) * width;
}

void RenderDevice::SetClip(const Rect* screen) {
    clipEmpty_ = false;
    if (!screen) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const int x0 = int(std::floor(screen->x)), y0 = int(std::floor(screen->y));
    SDL_Rect r{x0, y0, int(std::ceil(screen->xMax())) - x0, int(std::ceil(screen->yMax())) - y0};
    // SDL reads an empty clip rectangle as no clipping at all; here it hides everything.
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* RenderDevice::TextureOf(const SpriteImage& image, bool* opaque) {
    if (auto it = images_.find(image.id); it != images_.end()) {
        it->second.lastUsed = frame_;
        if (opaque) *opaque = it->second.opaque;
        return it->second.texture;
    }
    const auto& px = image.pixels();
    SDL_Texture* t = nullptr;
    if (px.width > 0 && px.height > 0 && px.pixels.size() == size_t(px.width) * size_t(px.height) * 4) {
        // ARGB8888 is the software renderer's fast blending format.
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, px.width, px.height);
        if (t) {
            std::vector<std::uint8_t> argb(px.pixels.size());
            SDL_ConvertPixels(px.width, px.height, SDL_PIXELFORMAT_RGBA32, px.pixels.data(), px.width * 4,
                              SDL_PIXELFORMAT_ARGB8888, argb.data(), px.width * 4);
            SDL_UpdateTexture(t, nullptr, argb.data(), px.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            if (smooth_) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        } else {
            Log::Error(std::string("A sprite texture could not be made: ") + SDL_GetError());
        }
    }
    bool solid = !px.pixels.empty();
    for (size_t i = 3; solid && i < px.pixels.size(); i += 4) solid = px.pixels[i] == 255;
    images_[image.id] = {t, frame_, solid};
    if (opaque) *opaque = solid;
    return t;
}

SDL_Texture* RenderDevice::TextTexture(const TextSpec& text, int& width, int& height) {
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
    if (tagged) {
        for (float f : {text.color.r, text.color.g, text.color.b, text.color.a}) key += char(Byte(f));
    }
    key += '|';
    key += text.text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        textLru_.splice(textLru_.begin(), textLru_, it->second);
        width = it->second->width;
        height = it->second->height;
        return it->second->texture;
    }
    TextSpec plain = text;
    if (!tagged) plain.color = Color::white();
    SDL_Surface* s = FontLibrary::Get().Rasterise(plain);
    SDL_Texture* t = nullptr;
    width = height = 0;
    if (s) {
        width = s->w;
        height = s->h;
        // In the sprites' format: the software renderer blends ARGB8888 onto its target
        // without swapping channels per pixel, several times faster than the glyphs' RGBA.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (argb) {
            t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
            if (t) SDL_UpdateTexture(t, nullptr, argb->pixels, argb->pitch);
            SDL_FreeSurface(argb);
        }
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            if (smooth_) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        } else {
            Log::Warning("Text of " + std::to_string(width) + "x" + std::to_string(height) + " pixels cannot be drawn: " + SDL_GetError());
        }
    }
    textLru_.push_front({key, t, width, height});
    texts_[key] = textLru_.begin();
    textBytes_ += std::size_t(width) * std::size_t(height) * 4;
    while (textLru_.size() > 1 && (textLru_.size() > kTextCacheSize || textBytes_ > kTextCacheBytes)) {
        const TextEntry& old = textLru_.back();
        textBytes_ -= std::size_t(old.width) * std::size_t(old.height) * 4;
        SDL_DestroyTexture(old.texture);
        texts_.erase(old.key);
        textLru_.pop_back();
    }
    return t;
}

void RenderDevice::Draw(const DrawList& list, const Rect* bounds) {
    const auto& verts = list.vertices();
    std::vector<SDL_Vertex> sdlVerts;
    SetClip(bounds);
    for (const auto& it : list.items()) {
        if (it.kind == DrawList::Kind::Clip) {
            if (it.count == 0) {
                SetClip(bounds);
                continue;
            }
            Rect r = it.dst;
            if (bounds) {
                float x0 = std::max(r.x, bounds->x), y0 = std::max(r.y, bounds->y);
                float x1 = std::min(r.xMax(), bounds->xMax()), y1 = std::min(r.yMax(), bounds->yMax());
                r = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
            }
            SetClip(&r);
            continue;
        }
        if (clipEmpty_) continue;
        switch (it.kind) {
        case DrawList::Kind::Clip:
            break;
        case DrawList::Kind::Fill:
            Fill(it.dst, it.color);
            break;
        case DrawList::Kind::Image: {
            bool opaque = false;
            SDL_Texture* t = TextureOf(*it.image, &opaque);
            if (!t) break;
            Modulate(t, it.color);
            // Opaque pictures copy without blending (much cheaper in software).
            SDL_SetTextureBlendMode(t, opaque && it.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect src{int(it.src.x), int(it.src.y), int(it.src.width), int(it.src.height)};
            SDL_FRect dst = ToSdl(it.dst);
            if (it.angle == 0 && !it.flipX && !it.flipY) {
                // Whole pixels: an unscaled copy is the software renderer's fast path.
                SDL_Rect whole = Snap(dst);
                SDL_RenderCopy(renderer_, t, &src, &whole);
            } else {
                SDL_FPoint c{it.centre.x, it.centre.y};
                int flip = (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0);
                SDL_RenderCopyExF(renderer_, t, &src, &dst, it.angle, &c, static_cast<SDL_RendererFlip>(flip));
            }
            break;
        }
        case DrawList::Kind::Text: {
            const TextSpec& spec = list.texts()[it.first];
            int w = 0, h = 0;
            SDL_Texture* t = TextTexture(spec, w, h);
            if (!t) break;
            Color c = HasColourTags(spec) ? it.color
                             : Color{spec.color.r * it.color.r, spec.color.g * it.color.g, spec.color.b * it.color.b,
                                     spec.color.a * it.color.a};
            Modulate(t, c);
            SDL_FRect dst = ToSdl(it.dst);
            if (dst.w <= 0 || dst.h <= 0) { dst.w = float(w); dst.h = float(h); }
            if (it.angle == 0) {
                SDL_Rect whole = Snap(dst);
                SDL_RenderCopy(renderer_, t, nullptr, &whole);
            }
            else {
                SDL_FPoint c2{it.centre.x, it.centre.y};
                SDL_RenderCopyExF(renderer_, t, nullptr, &dst, it.angle, &c2, SDL_FLIP_NONE);
            }
            break;
        }
        case DrawList::Kind::Triangles: {
            SDL_Texture* t = it.image ? TextureOf(*it.image) : nullptr;
            if (t) {
                Modulate(t, Color::white());
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
            sdlVerts.resize(it.count);
            for (std::uint32_t k = 0; k < it.count; ++k) {
                const Vertex& v = verts[it.first + k];
                sdlVerts[k] = {{v.position.x, v.position.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)},
                               {v.uv.x, v.uv.y}};
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, t, sdlVerts.data(), int(sdlVerts.size()), nullptr, 0);
            break;
        }
        }
    }
}

void RenderDevice::EndFrame() {
    ++frame_;
    if (frame_ % kUnusedFrames != 0) return;
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = images_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::render
