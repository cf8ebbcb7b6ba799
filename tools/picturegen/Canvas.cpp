/*
 * Rasterises shapes into an in-memory picture of premultiplied float colours and saves it as a
 * PNG. Paint uses signed distances to find how much of each pixel a shape's fill and outline
 * cover, then blends that over the buffer, so later calls land on top of earlier ones. SavePng
 * only reads the buffer and converts it back to straight colour.
 */
#include "tools/picturegen/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace picturegen {

namespace {

constexpr int SUBSAMPLES = 4;

// Clamps before scaling so a value outside 0..1 cannot wrap in the byte; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// A side below 1 is raised to 1, and the buffer is sized from the adjusted members. Pixels start
// fully transparent.
Canvas::Canvas(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), Colour{0, 0, 0, 0}) {}

void Canvas::Paint(const Shape& shape, int clipX, int clipY, int clipW, int clipH) {
    const auto box = shape.Bounds();
    // The range is the overlap of clip, canvas and shape box, widened by a pixel; right and bottom
    // ends are exclusive. A box from 10.2 to 20.6 gives columns 9 to 21.
    const int x0 = std::max({clipX, 0, static_cast<int>(std::floor(box[0])) - 1});
    const int y0 = std::max({clipY, 0, static_cast<int>(std::floor(box[1])) - 1});
    const int x1 = std::min({clipX + clipW, _width, static_cast<int>(std::ceil(box[2])) + 1});
    const int y1 = std::min({clipY + clipH, _height, static_cast<int>(std::ceil(box[3])) + 1});
    const double step = 1.0 / SUBSAMPLES;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int fillHits = 0;
            int outlineHits = 0;
            // Distances are in pixels, so a pixel whose centre lies more than half a diagonal
            // from every edge is wholly in one band and needs no supersampling.
            const double centre = shape.Distance({x + 0.5, y + 0.5});
            constexpr double HALF_DIAGONAL = 0.7072;
            constexpr int ALL = SUBSAMPLES * SUBSAMPLES;
            if (centre > HALF_DIAGONAL) continue;
            const bool outlined = shape.outlineWidth > 0;
            // With an outline of 6, a centre below -6.7072 is all fill and one between -5.2928 and
            // -0.7072 is all outline; anything nearer a boundary is sampled.
            if (centre < -HALF_DIAGONAL && (!outlined || centre < -shape.outlineWidth - HALF_DIAGONAL)) fillHits = ALL;
            else if (outlined && centre < -HALF_DIAGONAL && centre > -shape.outlineWidth + HALF_DIAGONAL) outlineHits = ALL;
            else {
                for (int sy = 0; sy < SUBSAMPLES; ++sy) {
                    for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                        const double d = shape.Distance({x + (sx + 0.5) * step, y + (sy + 0.5) * step});
                        // A sample exactly on the edge counts as inside.
                        if (d > 0) continue;
                        if (shape.outlineWidth > 0 && d > -shape.outlineWidth) ++outlineHits;
                        else ++fillHits;
                    }
                }
            }
            if (fillHits + outlineHits == 0) continue;
            const float total = SUBSAMPLES * SUBSAMPLES;
            // Coverage scales alpha: 4 of 16 samples of an opaque fill give 0.25.
            const float fa = shape.fill.a * fillHits / total;
            const float oa = shape.outline.a * outlineHits / total;
            const float alpha = fa + oa;
            if (alpha <= 0) continue;
            // Source colour premultiplied, then "over" the premultiplied destination.
            const float r = shape.fill.r * fa + shape.outline.r * oa;
            const float g = shape.fill.g * fa + shape.outline.g * oa;
            const float b = shape.fill.b * fa + shape.outline.b * oa;
            Colour& dst = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
            const float keep = 1.0f - alpha;
            dst = {r + dst.r * keep, g + dst.g * keep, b + dst.b * keep, alpha + dst.a * keep};
        }
    }
}

bool Canvas::SavePng(const std::filesystem::path& file) const {
    // RGBA32 means bytes in R, G, B, A order on any endianness, which the writes below rely on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "picturegen: cannot make a surface: %s\n", SDL_GetError());
        return false;
    }
    for (int y = 0; y < _height; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond 4 bytes a pixel.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < _width; ++x) {
            const Colour& c = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
            // PNG stores straight colour, so the premultiplication is divided out; a transparent
            // pixel has nothing to divide by and becomes zero.
            const float un = c.a > 0 ? 1.0f / c.a : 0.0f;
            row[4 * x + 0] = ToByte(c.r * un);
            row[4 * x + 1] = ToByte(c.g * un);
            row[4 * x + 2] = ToByte(c.b * un);
            row[4 * x + 3] = ToByte(c.a);
        }
    }
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!saved) std::fprintf(stderr, "picturegen: cannot write %s: %s\n", file.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace picturegen
