/*
 * Turns PNG bytes, with optional JSON slicing data, into sprites. The registered decoder reads the
 * companion file and calls Sprite::Decode, which takes the size from the PNG and leaves decoding
 * the pixels until SpriteImage::pixels is first called. Slicing can split the picture into frames,
 * and these share the sheet's one image.
 */
#include "engine/render/Sprite.h"
#include "engine/core/Json.h"

#include "engine/assets/Decoders.h"
#include "engine/assets/Resources.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

using nlohmann::json;

// Writes both values or neither. The negated comparisons also reject NaN, and the range is checked
// before narrowing to float.
bool ReadPair(const json& j, float& a, float& b) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    const double x = j[0].get<double>(), y = j[1].get<double>();
    if (!(std::fabs(x) <= 1e4) || !(std::fabs(y) <= 1e4)) return false;
    a = static_cast<float>(x);
    b = static_cast<float>(y);
    return true;
}

// A whole number of pixels within 0..limit, else -1 (in 64 bits: no overflow on junk).
long long Pixels(const json& j, long long limit) {
    if (!j.is_number_integer()) return -1;
    // Compared while still unsigned, as a value above the signed range could turn negative if
    // converted first. With limit 64, 64 passes, while 65 and 2.0 give -1.
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        return u > static_cast<unsigned long long>(limit) ? -1 : static_cast<long long>(u);
    }
    const auto v = j.get<long long>();
    return v < 0 || v > limit ? -1 : v;
}

// A bad entry is passed over and the others still apply. Pivot, pixelsPerUnit and border must be
// read before the frames, which copy them.
void ApplySlicing(Sprite& s, const std::string& text) {
    json j = engine::ParseJson(text);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning(s.name + ".json: slicing data is not a JSON object; using defaults");
        return;
    }
    const int w = s.image->width(), h = s.image->height();
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
        if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 1e6) s.pixelsPerUnit = it->get<float>();
        else Log::Warning(s.name + ".json: \"pixelsPerUnit\" must be a number above 0");
    }
    if (auto it = j.find("pivot"); it != j.end() && !ReadPair(*it, s.pivot.x, s.pivot.y)) {
        s.pivot = {0.5f, 0.5f};
        Log::Warning(s.name + ".json: \"pivot\" must be [x, y]");
    }
    if (auto it = j.find("border"); it != j.end()) {
        bool ok = it->is_array() && it->size() == 4;
        // Filled aside, so one bad number leaves the sprite's border untouched.
        std::array<int, 4> b{};
        for (size_t i = 0; ok && i < 4; ++i) {
            const long long v = Pixels((*it)[i], std::max(w, h));
            ok = v >= 0;
            if (ok) b[i] = static_cast<int>(v);
        }
        if (ok) s.border = b;
        else Log::Warning(s.name + ".json: \"border\" must be four whole pixels [l, b, r, t]");
    }
    if (auto it = j.find("fps"); it != j.end() && it->is_number())
        s.fps = static_cast<float>(std::clamp(it->get<double>(), 0.0, 1000.0));
    if (auto it = j.find("frames"); it != j.end()) {
        if (!it->is_array()) {
            Log::Warning(s.name + ".json: \"frames\" must be a list");
            return;
        }
        for (const auto& f : *it) {
            auto num = [&](const char* k, long long limit) {
                return f.is_object() && f.contains(k) ? Pixels(f[k], limit) : -1;
            };
            const long long x = num("x", w), y = num("y", h), fw = num("w", w), fh = num("h", h);
            // A missing or bad number arrives as -1 and fails here too. In a picture 64 wide, x 48
            // with w 16 ends at 64 and fits; x 56 with w 16 ends at 72, and every frame is
            // dropped, leaving the whole picture as the rect.
            if (x < 0 || y < 0 || fw <= 0 || fh <= 0 || x + fw > w || y + fh > h) {
                Log::Warning(s.name + ".json: frame " + std::to_string(s.frames.size()) + " lies outside the picture; frames dropped");
                s.frames.clear();
                return;
            }
            auto frame = std::make_shared<Sprite>();
            frame->name = s.name + "_" + std::to_string(s.frames.size());
            frame->image = s.image;
            frame->rect = {float(x), float(y), float(fw), float(fh)};
            frame->pivot = s.pivot;
            frame->pixelsPerUnit = s.pixelsPerUnit;
            frame->border = s.border;
            s.frames.push_back(std::move(frame));
        }
        // The sheet itself shows its first frame.
        if (!s.frames.empty()) s.rect = s.frames.front()->rect;
    }
}

} // namespace

namespace {
// Ids start at 1, so no image gets 0.
std::uint64_t NextImageId() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

SpriteImage::SpriteImage() : id(NextImageId()) {}

// The sizes come from pixels_, not from the argument it was moved out of, so pixels_ must be
// declared before width_ and height_.
SpriteImage::SpriteImage(platform::RgbaImage pixels)
    : id(NextImageId()), pixels_(std::move(pixels)), width_(pixels_.width), height_(pixels_.height) {}

SpriteImage::SpriteImage(std::vector<char> png, int width, int height, std::string name)
    : id(NextImageId()), png_(std::move(png)), width_(width), height_(height), name_(std::move(name)) {}

// The first call decodes and gives up the PNG bytes, so later calls return the stored pixels. A
// failed decode is not tried again and leaves pixels_ as it was.
const platform::RgbaImage& SpriteImage::pixels() const {
    if (!png_.empty()) {
        std::vector<char> bytes = std::move(png_);
        png_.clear();
        if (auto decoded = platform::DecodePng(bytes, name_.c_str())) pixels_ = std::move(*decoded);
    }
    return pixels_;
}

const Sprite& Sprite::Frame(int i) const {
    if (frames.empty()) return *this;
    int n = static_cast<int>(frames.size());
    // Wraps in both directions: with 4 frames, 5 gives 1, and -1 gives -1 + 4 = 3.
    return *frames[static_cast<size_t>(((i % n) + n) % n)];
}

std::shared_ptr<Sprite> Sprite::FromPixels(platform::RgbaImage pixels, float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size is read before the pixels are moved into the image below.
    s->rect = {0, 0, float(pixels.width), float(pixels.height)};
    s->image = std::make_shared<SpriteImage>(std::move(pixels));
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

std::shared_ptr<Sprite> Sprite::Decode(const std::vector<char>& png, const std::string& slicingJson,
                                       const std::string& name) {
    int width = 0, height = 0;
    // A PNG whose size cannot be read gives no sprite at all, whereas bad slicing data only costs
    // the slicing.
    if (!platform::ReadPngSize(png, name.c_str(), width, height)) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->rect = {0, 0, float(width), float(height)};
    s->image = std::make_shared<SpriteImage>(png, width, height, name);
    if (!slicingJson.empty()) ApplySlicing(*s, slicingJson);
    return s;
}

void RegisterSpriteAssets() {
    assets::Decoders::Register<Sprite>({".png"}, [](const assets::DecodeInput& in) -> std::shared_ptr<Sprite> {
        // A sprite named "ui/button" looks for "ui/button.json" under the resource root. Without a
        // result the text is empty and Decode skips slicing.
        const auto companion = ReadFile(assets::Resources::Root() / (in.name + ".json"), 1024 * 1024);
        const std::string slicing = companion.value_or(std::string());
        return Sprite::Decode(in.bytes, slicing, in.name);
    });
}

} // namespace engine::render
