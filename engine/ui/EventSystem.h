#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"

namespace engine::render { class DrawList; }

namespace engine::ui {

class Canvas;
class Graphic;

// A pointer's state for one frame, from the input layer or from a test.
struct PointerSample {
    int id = 0;
    Vector2 position;   // logical screen pixels, bottom-left origin, y up
    bool down = false;
};

// The interface toolkit's frame work (created on first use by canvases and raycasters):
// pointer dispatch at the start of the frame (phase 1, right after the input layer's
// touches, mouse as finger 0), the screen overlay
// that draws every canvas in sorting order (phase 7), selection and keyboard text.
// Pointers hit interface graphics top-most first (higher canvas sort order, then later in
// the hierarchy); where none is hit and a Physics2DRaycaster is live, the 2D collider under
// the pointer through the main camera. Main thread only.
class EventSystem final : public Subsystem {
public:
    static constexpr float kDragThreshold = 10;   // screen pixels before a drag begins

    EventSystem();
    ~EventSystem() override;
    static EventSystem& current();

    // Keyboard text for the selected element, handled at the next frame's start.
    void InjectText(TextInputEvent event);

    // True while the pointer (any pointer for -1) is over an interface graphic.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The top-most interface object under the screen point, or null.
    GameObject* RaycastUi(Vector2 screen) const;
    // What a pointer at the screen point hits: an interface object, else a world collider's.
    GameObject* Raycast(Vector2 screen) const;
    // The live pointers after this frame's dispatch.
    const std::map<int, PointerEventData>& pointers() const { return pointers_; }
    // Pointers pressed or released during this frame's dispatch (for the immediate layer).
    const std::vector<PointerSample>& frameSamples() const { return samples_; }
    bool PressedThisFrame(int id) const;
    bool ReleasedThisFrame(int id) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Graphics in draw order with what their groups and masks give them.
    struct DrawEntry {
        Graphic* graphic;
        float scaleFactor;
        float alpha;
        bool blocksRaycasts;
        std::optional<Rect> clip;   // canvas units
    };
    std::vector<DrawEntry> DrawOrder() const;
    // The same, kept across frames for raycasts until the hierarchy changes or a canvas,
    // group or mask it was built from reads otherwise.
    const std::vector<DrawEntry>& CachedDrawOrder() const;
    // Draws every canvas into the list (the render overlay calls this).
    void Draw(render::DrawList& list) const;

    // Raycasters for world colliders (Physics2DRaycaster components).
    void AddWorldRaycaster(Component& c);
    void RemoveWorldRaycaster(Component& c);
    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void BeginFrame() override;
    // The immediate-mode layer's pass.
    void LateFrame() override;

private:
    void Process(const PointerSample& sample);
    void Press(PointerEventData& data, GameObject* hit);
    void Release(PointerEventData& data, GameObject* hit);
    void Drag(PointerEventData& data);
    void EnterExit(PointerEventData& data, GameObject* hit);
    GameObject* RaycastWorld(Vector2 screen) const;
    void ReadKeyboard();

    std::map<int, PointerEventData> pointers_;
    std::vector<PointerSample> samples_;
    std::vector<int> pressed_, released_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Component>> worldRaycasters_;
    Ref<GameObject> selected_;
    std::shared_ptr<std::vector<TextInputEvent>> keyboard_;
    std::shared_ptr<EventSystem*> self_;
    // What a cached draw order was built from, to see whether it still holds.
    struct OrderInputs;
    std::vector<DrawEntry> BuildDrawOrder(OrderInputs* inputs) const;
    bool OrderStillHolds() const;
    mutable std::vector<DrawEntry> order_;
    mutable std::unique_ptr<OrderInputs> orderInputs_;
    mutable bool orderKnown_ = false;
    mutable std::uint64_t orderVersion_ = 0;
    std::uint64_t canvasesVersion_ = 0;
    mutable std::uint64_t orderCanvasesVersion_ = 0;
    int overlay_ = 0;
    int eventHook_ = -1;
};

} // namespace engine::ui
