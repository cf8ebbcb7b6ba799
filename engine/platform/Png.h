#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::platform {

// Pixels in rows from the top, 4 bytes each in the order red, green, blue, alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;   // width * height * 4 bytes
};

// PNG bytes of the image; nullopt with a log line for an image whose size does not match.
std::optional<std::vector<char>> EncodePng(const RgbaImage& image);

// Pictures past these sizes are refused before decoding (checked in the header).
inline constexpr unsigned MAX_PNG_SIDE = 8192;
inline constexpr unsigned long long MAX_PNG_PIXELS = 4096ull * 4096;

// The picture's size from the header of PNG bytes, checked as DecodePng checks it (signature,
// header, the limits above); false with DecodePng's log line otherwise. Reads no pixels.
bool ReadPngSize(const std::vector<char>& bytes, const char* name, int& width, int& height);

// The image in any pixel format the file uses, converted to RGBA; nullopt with a log line
// for bytes that are not a readable PNG or picture too large. `name` only labels the log line.
std::optional<RgbaImage> DecodePng(const std::vector<char>& bytes, const char* name = "image");

} // namespace engine::platform
