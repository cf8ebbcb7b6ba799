// Draws the monetisation manager's default popup image and writes it as PNG.
// Usage: mmpopupimage <output.png>
#include "engine/platform/Png.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 256;
constexpr float kRadius = 36.f;

// Coverage of the rounded panel at a pixel centre, antialiased over one pixel.
float PanelCoverage(float x, float y) {
    const float cx = std::clamp(x, kRadius, kWidth - kRadius);
    const float cy = std::clamp(y, kRadius, kHeight - kRadius);
    const float d = std::hypot(x - cx, y - cy) - kRadius;
    return std::clamp(0.5f - d, 0.f, 1.f);
}

// Coverage of a disc of radius r at (px, py).
float Disc(float x, float y, float px, float py, float r) {
    return std::clamp(r + 0.5f - std::hypot(x - px, y - py), 0.f, 1.f);
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mmpopupimage <output.png>\n");
        return 2;
    }
    engine::platform::RgbaImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
    const struct { float x, y, r; } bubbles[] = {{96, 96, 34}, {176, 150, 22}, {256, 104, 40}, {336, 156, 24}, {416, 100, 32}};
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float t = fy / kHeight;
            // A sky-blue panel, lighter at the top, with pale bubbles and a white rim.
            float r = 0.36f + 0.20f * (1 - t), g = 0.66f + 0.16f * (1 - t), b = 0.93f;
            float bubble = 0;
            for (const auto& c : bubbles) bubble = std::max(bubble, Disc(fx, fy, c.x, c.y, c.r));
            r += (1 - r) * 0.55f * bubble;
            g += (1 - g) * 0.55f * bubble;
            b += (1 - b) * 0.55f * bubble;
            const float alpha = PanelCoverage(fx, fy);
            const float rim = std::clamp(6.5f - std::min({fx, fy, kWidth - fx, kHeight - fy}), 0.f, 1.f);
            r += (1 - r) * rim;
            g += (1 - g) * rim;
            b += (1 - b) * rim;
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
            p[0] = Byte(r);
            p[1] = Byte(g);
            p[2] = Byte(b);
            p[3] = Byte(alpha);
        }
    }
    const auto png = engine::platform::EncodePng(image);
    if (!png) return 1;
    const std::filesystem::path file(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out.write(png->data(), static_cast<std::streamsize>(png->size()));
    if (!out) {
        std::fprintf(stderr, "mmpopupimage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
