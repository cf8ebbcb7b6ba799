/*
 * Draws the frame: live cameras from the lowest depth up, each gathering its visible renderers
 * into one shared DrawList, then the overlays. Render sends this to the window's device, while
 * RenderToImage runs the same DrawScene on a temporary software renderer. The renderer list stays
 * in its last known drawing order, and DrawCamera sorts only when the collected items show that
 * order is out of date. inOrder_ carries that finding to the next DrawCamera call.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine::render {
namespace {

template <class T>
void Erase(std::vector<Ref<T>>& v, T& item) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == &item) {
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

template <class T>
void Compact(std::vector<Ref<T>>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<T>& r) { return !r; }), v.end());
}

} // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

void RenderSystem::SetTarget(SDL_Renderer* renderer) {
    // The device wraps the old target, so it goes before the new one is set. With a null target
    // device_ stays empty and Render does nothing.
    device_.reset();
    target_ = renderer;
    if (!renderer) return;
    SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight);
    device_ = std::make_unique<RenderDevice>(renderer);
}

void RenderSystem::Render() {
    if (!device_) return;
    DrawScene(*device_);
    device_->EndFrame();
}

void RenderSystem::Add(Camera& camera) {
    // A camera added again moves to the end instead of being listed twice; list position decides
    // ties in depth.
    Erase(cameras_, camera);
    cameras_.emplace_back(&camera);
}
void RenderSystem::Remove(Camera& camera) { Erase(cameras_, camera); }
void RenderSystem::Add(Renderer& renderer) {
    // A nonzero rank means it is already listed. Adding it again gives it a newer rank, so it
    // draws after others of equal key.
    if (renderer.drawRank_ != 0) Remove(renderer);
    renderer.drawRank_ = nextRank_++;
    // The empty key is a placeholder: clearing inOrder_ below makes PutInOrder fill it before the
    // list is next walked for drawing.
    renderers_.push_back({Ref<Renderer>(&renderer), renderer.drawRank_, {}, {&renderer, &renderer.gameObject(), &renderer.transform()}});
    inOrder_ = false;
}
void RenderSystem::Remove(Renderer& renderer) {
    // Taking one out leaves the others in order.
    const std::uint64_t rank = renderer.drawRank_;
    renderer.drawRank_ = 0;
    if (rank == 0) return;
    for (size_t i = 0; i < renderers_.size(); ++i)
        if (renderers_[i].rank == rank) {
            renderers_.erase(renderers_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

namespace {
constexpr size_t kFetchAhead = 6;
// Only a hint to the processor, with no effect on results; a prefetch does not fault, even when
// the object is gone.
void Fetch(const void* at, int offset) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(static_cast<const char*>(at) + offset);
#else
    (void)at;
    (void)offset;
#endif
}
// Layer 0 with order 5 comes before layer 1 with order 0; at equal layer and order, z 10 comes
// before z 2.
bool Before(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.depth > b.depth;
}
} // namespace

void RenderSystem::PutInOrder() {
    // Keys are read once up front so the comparisons see fixed values. Rank settles equal keys,
    // which std::sort alone would leave in no set order.
    for (auto& o : renderers_)
        if (Renderer* r = o.renderer.get()) o.key = r->OrderKey();
    std::sort(renderers_.begin(), renderers_.end(), [](const Ordered& a, const Ordered& b) {
        if (Before(a.key, b.key)) return true;
        if (Before(b.key, a.key)) return false;
        return a.rank < b.rank;
    });
    inOrder_ = true;
}

void RenderSystem::FindLiveCameras() {
    // Null references must go first, as the loop below calls through the rest unchecked.
    Compact(cameras_);
    liveCameras_.clear();
    for (auto& c : cameras_)
        if (c->IsLive()) liveCameras_.push_back(c.get());
    std::stable_sort(liveCameras_.begin(), liveCameras_.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

std::vector<Camera*> RenderSystem::Cameras() {
    FindLiveCameras();
    return liveCameras_;
}

// A const method cannot compact the list, so null references are skipped here. On equal depths the
// strict comparison keeps the camera added earlier.
Camera* RenderSystem::MainCamera() const {
    Camera* best = nullptr;
    for (auto& ref : cameras_) {
        Camera* c = ref.get();
        if (c && c->IsLive() && c->CompareTag("MainCamera") && (!best || c->depth < best->depth)) best = c;
    }
    return best;
}

int RenderSystem::AddOverlay(int sortOrder, Overlay draw) {
    overlays_.push_back({nextOverlay_, sortOrder, std::make_shared<const Overlay>(std::move(draw))});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.sortOrder < b.sortOrder; });
    return nextOverlay_++;
}

// An unknown id removes nothing. An overlay removed while overlays are being drawn still runs that
// frame, because drawing_ holds it.
void RenderSystem::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const OverlayEntry& o) { return o.id == id; }),
                    overlays_.end());
}

void RenderSystem::DrawCamera(RenderDevice& device, Camera& camera, bool cleared) {
    Rect px = camera.pixelRect();
    if (px.width <= 0 || px.height <= 0) return;
    // Camera rectangles count y upwards, the screen downwards: a viewport with y 540 and yMax 1080
    // gets screen y 0, the top half.
    Rect screen{px.x, float(kScreenHeight) - px.yMax(), px.width, px.height};
    if (camera.clearFlags == CameraClearFlags::SolidColor && !cleared) {
        device.SetClip(&screen);
        device.Fill(screen, camera.backgroundColor, false);
    }
    list_.Clear();
    if (!inOrder_) PutInOrder();
    const auto mask = static_cast<std::uint32_t>(camera.cullingMask);
    const Camera::DrawMapping map = camera.Mapping();
    // Collected in last frame's order; the items' keys tell whether that order still holds.
    collected_.clear();
    bool sorted = true;
    SortKey last{};
    std::uint64_t lastRank = 0;
    const size_t count = renderers_.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + kFetchAhead < count) {
            const auto& f = renderers_[k + kFetchAhead].fields;
            Fetch(f[0], 0);
            Fetch(f[0], 64);
            Fetch(f[0], 128);
            Fetch(f[0], 176);
            Fetch(f[1], 96);
            Fetch(f[2], 56);
            Fetch(f[2], 104);
        }
        const Ordered& o = renderers_[k];
        Renderer* renderer = o.renderer.get();
        if (!renderer || !renderer->IsLive()) continue;
        int layer = renderer->gameObject().layer();
        // Layers outside 0..31 have no bit in the mask and are skipped before the shift, which
        // would be undefined for them.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        // Where this renderer's items begin; if the list has not grown after collecting, the
        // renderer leaves no entry in collected_.
        const auto first = static_cast<std::uint32_t>(list_.items().size());
        renderer->CollectMapped(camera, map, list_);
        const auto& items = list_.items();
        if (items.size() == first) continue;
        if (sorted)
            for (size_t i = first; i < items.size(); ++i) {
                const SortKey& key = items[i].key;
                // The very first item has nothing before it to compare with. Equal keys must also
                // come in rising rank, so rank 3 followed by rank 1 marks the list unsorted.
                if (!collected_.empty() || i > first)
                    if (Before(key, last) || (!Before(last, key) && o.rank < lastRank)) sorted = false;
                last = key;
                lastRank = o.rank;
            }
        collected_.emplace_back(o.rank, first);
    }
    if (!sorted) {
        // Sorted as if collected in the order the renderers came: by key, then rank.
        const size_t n = list_.items().size();
        itemRanks_.resize(n);
        for (size_t k = 0; k < collected_.size(); ++k) {
            // A renderer's items run up to the next one's first, the last one's to the end:
            // entries (7, 0) and (9, 3) with five items give ranks 7, 7, 7, 9, 9.
            const size_t end = k + 1 < collected_.size() ? collected_[k + 1].second : n;
            std::fill(itemRanks_.begin() + std::ptrdiff_t(collected_[k].second), itemRanks_.begin() + std::ptrdiff_t(end),
                      collected_[k].first);
        }
        list_.SortBy(itemRanks_);
        // This list is now right, but the renderers are not: the next DrawCamera, for another
        // camera or the next frame, reorders them first.
        inOrder_ = false;
    }
    device.Draw(list_, &screen);
    device.SetClip(nullptr);
}

void RenderSystem::DrawScene(RenderDevice& device) {
    // Renderers destroyed without being disabled.
    renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(), [](const Ordered& o) { return !o.renderer; }),
                     renderers_.end());
    FindLiveCameras();
    const auto& cameras = liveCameras_;
    // One pass over the target's pixels, not two: a first camera that fills a target
    // without bars is the clear, in its own colour; otherwise bars and gaps are black.
    bool firstIsClear = false;
    if (!cameras.empty() && cameras[0]->clearFlags == CameraClearFlags::SolidColor) {
        const Rect px = cameras[0]->pixelRect();
        firstIsClear = px.x <= 0 && px.y <= 0 && px.xMax() >= float(kScreenWidth) &&
                       px.yMax() >= float(kScreenHeight) && device.FillsTarget(kScreenWidth, kScreenHeight);
    }
    device.Clear(firstIsClear ? cameras[0]->backgroundColor : Color{0, 0, 0, 1});
    // Only the first camera may skip its own fill, as the clear happened before anything was
    // drawn.
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(device, *cameras[i], i == 0 && firstIsClear);
    if (overlays_.empty()) return;
    list_.Clear();
    // Held apart, as an overlay may add or remove overlays while drawing: shared, so the
    // frame copies no callbacks (nor what they hold).
    drawing_.clear();
    for (auto& o : overlays_) drawing_.push_back(o.draw);
    for (auto& draw : drawing_) (*draw)(list_);
    drawing_.clear();
    device.Draw(list_);
    device.SetClip(nullptr);
    list_.Clear();
}

std::optional<platform::RgbaImage> RenderSystem::RenderToImage(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        Log::Error("A frame of " + std::to_string(width) + "x" + std::to_string(height) + " cannot be drawn");
        return std::nullopt;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sw = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    // One branch for both failures: without a surface no renderer is tried, and a surface without
    // a renderer must still be freed.
    if (!sw) {
        Log::Error(std::string("The software renderer could not start: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return std::nullopt;
    }
    SDL_RenderSetLogicalSize(sw, kScreenWidth, kScreenHeight);
    {
        // Scoped so the device is gone before the renderer and surface it was given are destroyed.
        RenderDevice device(sw, RenderDevice::Batching::Auto, surface);
        DrawScene(device);
        // Flushes SDL's queued drawing into the surface before its pixels are read.
        SDL_RenderPresent(sw);
    }
    platform::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    SDL_LockSurface(surface);
    // Copied row by row because the surface's pitch may exceed width * 4, while the image has no
    // padding.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + size_t(y) * size_t(width) * 4,
                    static_cast<const std::uint8_t*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch,
                    size_t(width) * 4);
    SDL_UnlockSurface(surface);
    SDL_DestroyRenderer(sw);
    SDL_FreeSurface(surface);
    return image;
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& file, int width, int height) {
    auto image = RenderToImage(width, height);
    if (!image) return false;
    auto png = platform::EncodePng(*image);
    bool ok = false;
    if (png) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Flushing here lets a failed write of buffered bytes show in ok, instead of being lost
        // when the stream closes.
        ok = out && out.write(png->data(), static_cast<std::streamsize>(png->size())) && out.flush();
    }
    if (!ok) Log::Error("Screenshot " + file.string() + " could not be written");
    else Log::Info("Screenshot written to " + file.string());
    return ok;
}

} // namespace engine::render
