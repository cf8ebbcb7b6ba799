/*
 * Converts between PNG bytes in memory and RGBA pixels with libpng. Encoding uses the library's
 * simplified interface. Decoding first reads the size from the raw header in ReadPngSize, then
 * ReadRgba runs the full decoder over a PngReader and insists on that same size. Decoder errors do
 * not return: Fail stores the message in DecodePng's string and jumps back into ReadRgba, which
 * frees its memory and reports false.
 */
#include "engine/platform/Png.h"

#include "engine/core/Log.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::platform {
namespace {

// A cursor over bytes that DecodePng's caller owns. `at` stays within `size`, so `size - at`
// cannot wrap.
struct PngReader {
    const unsigned char* data;
    size_t size;
    size_t at;
};

void ReadBytes(png_structp png, png_bytep out, size_t n) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when enough bytes are left.
    if (n > r->size - r->at) png_error(png, "the file ends early");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

// libpng requires that an error handler never returns, hence the jump to the setjmp in ReadRgba.
void Fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "unreadable";
    png_longjmp(png, 1);
}

// Warnings do not stop a decode; without this handler libpng would print them to stderr.
void Ignore(png_structp, png_const_charp) {}

// Every colour type to 8-bit RGBA: 16-bit channels keep their high byte, palettes and grey
// expand, a transparent colour becomes alpha 0, and pictures without alpha get 255.
// No C++ object lives in this frame across the library's long jump.
bool ReadRgba(PngReader& reader, int width, int height, RgbaImage& image, std::string& error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, Fail, Ignore);
    if (!png) {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Volatile because it changes after setjmp; an ordinary local would have an indeterminate
    // value after the jump. Starting at null lets the error path call free before the array
    // exists.
    png_bytep* volatile rows = nullptr;
    // setjmp gives 0 at first and non-zero when Fail jumps here. If `info` is null no message was
    // stored, which the empty-string test below covers.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::free(rows);
        if (error.empty()) error = "out of memory";
        return false;
    }
    png_set_read_fn(png, &reader, ReadBytes);
    png_read_info(png, info);
    // The buffer is sized from the caller's width and height, so libpng's own reading of the
    // header must agree.
    if (png_get_image_width(png, info) != png_uint_32(width) || png_get_image_height(png, info) != png_uint_32(height))
        png_error(png, "the header changed");
    const int type = png_get_color_type(png, info);
    png_set_strip_16(png);
    // Spreads pixels of 1, 2 or 4 bits to one byte each.
    png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds the 255 byte only where a pixel has no alpha by now, so it comes after the tRNS step.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Must be requested before png_read_update_info, so that png_read_image merges the passes of
    // an interlaced picture.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Row sizes now describe the converted pixels. A row of 100 pixels must take 400 bytes, or the
    // library would write outside its row.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "an unexpected pixel layout");
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(height)));
    if (!rows) png_error(png, "out of memory");
    // Rows lie back to back in `pixels`, which must not be resized while these pointers are in
    // use.
    for (int y = 0; y < height; ++y) rows[y] = image.pixels.data() + size_t(y) * size_t(width) * 4;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return true;
}

} // namespace

std::optional<std::vector<char>> EncodePng(const RgbaImage& image) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        Log::Error("PNG encode: image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                   " has " + std::to_string(image.pixels.size()) + " bytes of pixels");
        return std::nullopt;
    }
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(image.width);
    out.height = static_cast<png_uint_32>(image.height);
    out.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call only works out the size; the second call writes. The row stride
    // of 0 means tightly packed rows.
    if (!png_image_write_to_memory(&out, nullptr, &size, 0, image.pixels.data(), 0, nullptr) || size == 0) {
        Log::Error(std::string("PNG encode failed: ") + out.message);
        png_image_free(&out);
        return std::nullopt;
    }
    std::vector<char> bytes(size);
    if (!png_image_write_to_memory(&out, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        Log::Error(std::string("PNG encode failed: ") + out.message);
        png_image_free(&out);
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

bool ReadPngSize(const std::vector<char>& bytes, const char* name, int& width, int& height) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Log::Error(std::string("PNG decode failed for ") + name + ": " + std::to_string(bytes.size()) + " bytes");
        return false;
    }
    // The header's size is checked before decoding: a tiny file may claim a huge picture.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), chunk length (4), "IHDR" (4), width (4) and height (4),
    // which puts the sides at offsets 16 and 20.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        Log::Error(std::string("PNG decode failed for ") + name + ": not a PNG file");
        return false;
    }
    // PNG numbers are big-endian: 00 00 01 00 reads as 256.
    auto be32 = [&](size_t at) {
        const auto* u = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | std::uint32_t(u[3]);
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Both limits apply: 8192x2048 is exactly 16777216 pixels and passes, 8192x2049 does not.
    // Passing also means both sides fit an int.
    if (w == 0 || h == 0 || w > MAX_PNG_SIDE || h > MAX_PNG_SIDE || std::uint64_t(w) * h > MAX_PNG_PIXELS) {
        Log::Error(std::string("PNG decode failed for ") + name + ": a picture of " + std::to_string(w) + "x" +
                   std::to_string(h) + " pixels is too large");
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<RgbaImage> DecodePng(const std::vector<char>& bytes, const char* name) {
    int width = 0, height = 0;
    if (!ReadPngSize(bytes, name, width, height)) return std::nullopt;
    PngReader reader{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    // The image and the error text live here, outside the frame that the long jump returns to, so
    // their destructors run normally.
    RgbaImage image;
    std::string error;
    if (!ReadRgba(reader, width, height, image, error)) {
        Log::Error(std::string("PNG decode failed for ") + name + ": " + error);
        return std::nullopt;
    }
    return image;
}

} // namespace engine::platform
