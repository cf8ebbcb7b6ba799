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
    Erase(cameras_, camera);
    cameras_.emplace_back(&camera);
}
void RenderSystem::Remove(Camera& camera) { Erase(cameras_, camera); }
void RenderSystem::Add(Renderer& renderer) {
    Erase(renderers_, renderer);
    renderers_.emplace_back(&renderer);
}
void RenderSystem::Remove(Renderer& renderer) { Erase(renderers_, renderer); }

std::vector<Camera*> RenderSystem::Cameras() {
    Compact(cameras_);
    std::vector<Camera*> out;
    out.reserve(cameras_.size());
    for (auto& c : cameras_)
        if (c->IsLive()) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* RenderSystem::MainCamera() const {
    Camera* best = nullptr;
    for (auto& ref : cameras_) {
        Camera* c = ref.get();
        if (c && c->IsLive() && c->CompareTag("MainCamera") && (!best || c->depth < best->depth)) best = c;
    }
    return best;
}

int RenderSystem::AddOverlay(int sortOrder, Overlay draw) {
    overlays_.push_back({nextOverlay_, sortOrder, std::move(draw)});
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.sortOrder < b.sortOrder; });
    return nextOverlay_++;
}

void RenderSystem::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const OverlayEntry& o) { return o.id == id; }),
                    overlays_.end());
}

void RenderSystem::DrawCamera(RenderDevice& device, Camera& camera, bool cleared) {
    Rect px = camera.pixelRect();
    if (px.width <= 0 || px.height <= 0) return;
    Rect screen{px.x, float(kScreenHeight) - px.yMax(), px.width, px.height};
    if (camera.clearFlags == CameraClearFlags::SolidColor && !cleared) {
        device.SetClip(&screen);
        device.Fill(screen, camera.backgroundColor, false);
    }
    list_.Clear();
    const auto mask = static_cast<std::uint32_t>(camera.cullingMask);
    const Camera::DrawMapping map = camera.Mapping();
    for (auto& r : renderers_) {
        Renderer* renderer = r.get();
        if (!renderer || !renderer->IsLive()) continue;
        int layer = renderer->gameObject().layer();
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        renderer->CollectMapped(camera, map, list_);
    }
    list_.Sort();
    device.Draw(list_, &screen);
    device.SetClip(nullptr);
}

void RenderSystem::DrawScene(RenderDevice& device) {
    Compact(renderers_);
    const auto cameras = Cameras();
    // One pass over the target's pixels, not two: a first camera that fills a target
    // without bars is the clear, in its own colour; otherwise bars and gaps are black.
    bool firstIsClear = false;
    if (!cameras.empty() && cameras[0]->clearFlags == CameraClearFlags::SolidColor) {
        const Rect px = cameras[0]->pixelRect();
        firstIsClear = px.x <= 0 && px.y <= 0 && px.xMax() >= float(kScreenWidth) &&
                       px.yMax() >= float(kScreenHeight) && device.FillsTarget(kScreenWidth, kScreenHeight);
    }
    device.Clear(firstIsClear ? cameras[0]->backgroundColor : Color{0, 0, 0, 1});
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(device, *cameras[i], i == 0 && firstIsClear);
    if (overlays_.empty()) return;
    list_.Clear();
    // Copies, as an overlay may add or remove overlays while drawing.
    auto overlays = overlays_;
    for (auto& o : overlays) o.draw(list_);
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
    if (!sw) {
        Log::Error(std::string("The software renderer could not start: ") + SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return std::nullopt;
    }
    SDL_RenderSetLogicalSize(sw, kScreenWidth, kScreenHeight);
    {
        RenderDevice device(sw, RenderDevice::Batching::Auto, surface);
        DrawScene(device);
        SDL_RenderPresent(sw);
    }
    platform::RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    SDL_LockSurface(surface);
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
        ok = out && out.write(png->data(), static_cast<std::streamsize>(png->size())) && out.flush();
    }
    if (!ok) Log::Error("Screenshot " + file.string() + " could not be written");
    else Log::Info("Screenshot written to " + file.string());
    return ok;
}

} // namespace engine::render
