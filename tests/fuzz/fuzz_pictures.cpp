// libFuzzer target for pictures and their slicing data: a PNG of any content, or slicing
// text over a small picture, decodes or is refused without a crash or a huge allocation.
#include "engine/core/Log.h"
#include "engine/platform/Png.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<char> bytes(data, data + size);
    if (size > 0 && data[0] == '{') {
        static const std::vector<char> picture = [] {
            engine::platform::RgbaImage image{16, 8, std::vector<std::uint8_t>(16 * 8 * 4, 100)};
            return *engine::platform::EncodePng(image);
        }();
        auto sprite = engine::render::Sprite::Decode(picture, std::string(bytes.begin(), bytes.end()), "fuzz");
        if (!sprite) std::abort();
        for (const auto& frame : sprite->frames)
            if (frame->rect.x + frame->rect.width > 16 || frame->rect.y + frame->rect.height > 8) std::abort();
        return 0;
    }
    if (auto image = engine::platform::DecodePng(bytes, "fuzz")) {
        if (image->pixels.size() != static_cast<size_t>(image->width) * image->height * 4) std::abort();
    }
    return 0;
}
