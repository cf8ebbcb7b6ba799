#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Png.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;

namespace engine::render {

class Camera;
class Renderer;
class RenderDevice;

// The World's drawing (frame phase 7): every live camera by depth, each clearing its
// viewport and drawing the renderers on its culling layers in sorting order, then the
// screen overlays (the UI toolkit's canvases) by sort order. Everything is drawn on the
// 1920x1080 logical screen; the target scales it and letterboxes other shapes.
class RenderSystem final : public Subsystem {
public:
    static constexpr int kScreenWidth = 1920;
    static constexpr int kScreenHeight = 1080;
    using Overlay = std::function<void(DrawList&)>;

    RenderSystem();
    ~RenderSystem() override;

    // The window's renderer (owned by the caller, which must outlive this system or call
    // SetTarget(nullptr) before destroying it).
    void SetTarget(SDL_Renderer* renderer);
    void Render() override;

    // Clears the whole target (bars included) and draws the current frame on it, on any
    // device whose logical size is the reference screen.
    void DrawScene(RenderDevice& device);
    // The current frame drawn by the software renderer at width x height (scaled from the
    // reference screen, letterboxed when the shape differs); nullopt with a log line on failure.
    std::optional<platform::RgbaImage> RenderToImage(int width = kScreenWidth, int height = kScreenHeight);
    // The same as a PNG file; false with a log line when it could not be written.
    bool SaveScreenshot(const std::filesystem::path& file, int width = kScreenWidth, int height = kScreenHeight);

    // Screen-space drawing after all cameras; lower sort orders first. Returns an id for
    // RemoveOverlay. The callback adds items in screen pixels (y down).
    int AddOverlay(int sortOrder, Overlay draw);
    void RemoveOverlay(int id);

    // Live cameras, lowest depth first (equal depths in enabling order).
    std::vector<Camera*> Cameras();
    // The first of those tagged "MainCamera", found without building the list.
    Camera* MainCamera() const;
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

private:
    struct OverlayEntry { int id; int sortOrder; std::shared_ptr<const Overlay> draw; };
    // cleared: the target already holds the camera's background (DrawScene's clear).
    void DrawCamera(RenderDevice& device, Camera& camera, bool cleared);

    // The renderers in drawing order: by sort key, equal keys in the order they were added
    // (rank). Kept across frames; a frame whose items come out of order is sorted as a whole
    // and the renderers put in order again before the next.
    struct Ordered {
        Ref<Renderer> renderer;
        std::uint64_t rank = 0;
        SortKey key;
        // Where its fields lie, only to fetch them ahead of use: scenes keep them apart on
        // the heap, and the frame's pixels have pushed them out of the nearer caches.
        const void* fields[3] = {};
    };
    void PutInOrder();
    void FindLiveCameras();

    std::vector<Ref<Camera>> cameras_;
    std::vector<Camera*> liveCameras_;
    std::vector<Ordered> renderers_;
    bool inOrder_ = true;
    // One count for every render system, so a rank names one renderer wherever it is looked up.
    static inline std::uint64_t nextRank_ = 1;
    std::vector<std::uint64_t> itemRanks_;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> collected_;  // rank, first item
    std::vector<OverlayEntry> overlays_;
    std::vector<std::shared_ptr<const Overlay>> drawing_;
    int nextOverlay_ = 1;
    SDL_Renderer* target_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
    DrawList list_;
};

} // namespace engine::render
