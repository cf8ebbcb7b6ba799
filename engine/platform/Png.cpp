#include "engine/platform/Png.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace engine::platform {
namespace {

// An SDL stream that appends what is written to a byte vector.
SDL_RWops* VectorWriter(std::vector<char>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<char>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<char>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* v = static_cast<std::vector<char>*>(ctx->hidden.unknown.data1);
        const char* p = static_cast<const char*>(data);
        v->insert(v->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

} // namespace

std::optional<std::vector<char>> EncodePng(const RgbaImage& image) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        Log::Error("PNG encode: image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   " has " + std::to_string(image.pixels.size()) + " bytes of pixels");
        return std::nullopt;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("PNG encode: ") + SDL_GetError());
        return std::nullopt;
    }
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(static_cast<char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    image.pixels.data() + static_cast<size_t>(y) * image.width * 4, static_cast<size_t>(image.width) * 4);
    }
    std::vector<char> out;
    SDL_RWops* rw = VectorWriter(out);
    int rc = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) {
        Log::Error(std::string("PNG encode failed: ") + SDL_GetError());
        return std::nullopt;
    }
    return out;
}

std::optional<RgbaImage> DecodePng(const std::vector<char>& bytes, const char* name) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) {
        Log::Error(std::string("PNG decode failed for ") + name + ": " + std::to_string(bytes.size()) + " bytes");
        return std::nullopt;
    }
    // The header's size is checked before decoding: a tiny file may claim a huge picture.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        Log::Error(std::string("PNG decode failed for ") + name + ": not a PNG file");
        return std::nullopt;
    }
    auto be32 = [&](size_t at) {
        const auto* u = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | std::uint32_t(u[3]);
    };
    const std::uint32_t width = be32(16), height = be32(20);
    if (width == 0 || height == 0 || width > MAX_PNG_SIDE || height > MAX_PNG_SIDE ||
        std::uint64_t(width) * height > MAX_PNG_PIXELS) {
        Log::Error(std::string("PNG decode failed for ") + name + ": a picture of " + std::to_string(width) + "x" +
                   std::to_string(height) + " pixels is too large");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!loaded) {
        Log::Error(std::string("PNG decode failed for ") + name + ": " + SDL_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error(std::string("PNG decode failed for ") + name + ": " + SDL_GetError());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace engine::platform
