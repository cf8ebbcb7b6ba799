/*
 * Turns touches and typed text into calls on interface handlers, and draws the canvases in the
 * order that hit tests search backwards. BeginFrame takes one sample per pointer, finds what lies
 * under it and treats it as a press, a drag or a release, with the state between frames held in
 * pointers_; queued text then goes to the selected object. One tree walk lists the graphics for
 * both drawing and hits, but only hits use the cached list, which is rebuilt when the hierarchy,
 * the canvases or a recorded input changes.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <SDL.h>

#include "engine/app/App.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Raycasters.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// Also drops references whose object is gone, so each add or remove tidies the list.
template <class T>
void EraseRef(std::vector<Ref<T>>& v, const T* item) {
    v.erase(std::remove_if(v.begin(), v.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }), v.end());
}

// Sibling indices from the scene down, so earlier objects sort first.
std::vector<int> HierarchyKey(const Transform& t) {
    // Built from the leaf up and then reversed, giving scene, root index, and so on down to the
    // object's own index. Vectors compare item by item and a prefix sorts first, so a parent comes
    // before its children. The persistent scene gets 1 << 30 to sort after scenes with smaller
    // handles.
    std::vector<int> key;
    for (const Transform* p = &t; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    const int scene = t.gameObject().sceneHandle();
    key.push_back(scene == GameObject::kPersistentScene ? 1 << 30 : scene);
    std::reverse(key.begin(), key.end());
    return key;
}

// An empty optional means no clipping at all, so rectangles that do not meet must give a
// zero-sized one instead. Spans 0 to 100 and 150 to 200 give x0 = 150 and x1 = 100, hence a width
// of 0.
std::optional<Rect> Intersect(std::optional<Rect> a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool HasLiveMask(const GameObject& go) {
    auto* m = go.GetComponent<RectMask2D>();
    return m && m->IsLive();
}

// The overlap of all live masks from `t` upwards, or no clip when there are none or `t` is null.
// Callers pass a canvas' parent, because a mask on the canvas itself is handled by the walk.
std::optional<Rect> InheritedClip(const Transform* t) {
    std::vector<const Transform*> chain;
    for (; t; t = t->parent()) chain.push_back(t);
    std::optional<Rect> clip;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (HasLiveMask((*it)->gameObject()))
            if (auto* rt = (*it)->gameObject().GetComponent<RectTransform>())
                clip = Intersect(clip, rt->CanvasPlacement().rect);
    return clip;
}

// The values of one group as the walk read them. Holds compares them with the group now, and fails
// once the group is destroyed, so a changed alpha is noticed without any call from the group.
struct GroupRead {
    Ref<CanvasGroup> group;
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups;
    bool Holds() const {
        const CanvasGroup* g = group.get();
        return g && g->alpha == alpha && g->interactable == interactable && g->blocksRaycasts == blocksRaycasts &&
               g->ignoreParentGroups == ignoreParentGroups;
    }
};

// The same check for a mask: its rectangle must still be where the walk found it.
struct MaskRead {
    Ref<RectTransform> rect;
    Rect placed;
    bool Holds() const { return rect && rect->CanvasPlacement().rect == placed; }
};

// Lists one batch depth first: an object's graphics, then its children in order, so later entries
// draw over earlier ones. The effect and clip are passed by value, so what one child changes never
// reaches its siblings. The two optional lists record the groups and masks met on the way.
struct Walker {
    std::vector<EventSystem::DrawEntry>& out;
    float scale;
    std::vector<GroupRead>* groups = nullptr;
    std::vector<MaskRead>* masks = nullptr;

    void Walk(Transform& t, CanvasGroup::Effect effect, std::optional<Rect> clip, bool batchRoot) {
        GameObject& go = t.gameObject();
        if (!go.activeSelf()) return;
        // A nested canvas with its own batch is listed by a separate walk, so going into it here
        // would draw it twice. The canvas that starts the walk must be exempt, or its batch would
        // be empty.
        if (!batchRoot)
            if (auto* c = go.GetComponent<Canvas>(); c && c->IsLive() && c->OwnBatch()) return;
        RectTransform* rt = nullptr;
        bool mask = false;
        for (auto& c : go.components()) {
            if (!rt) rt = ComponentCast<RectTransform>(c.get());
            if (auto* m = ComponentCast<RectMask2D>(c.get()); m && m->IsLive()) mask = true;
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->IsLive()) continue;
            if (groups) groups->push_back({Ref<CanvasGroup>(g), g->alpha, g->interactable, g->blocksRaycasts, g->ignoreParentGroups});
            // Forgets what came from above before this group's own values apply. Under a group of
            // alpha 0.5, a group of 0.8 gives 0.4, but 0.8 when it ignores its parents.
            if (g->ignoreParentGroups) effect = {};
            effect.alpha *= g->alpha;
            effect.interactable = effect.interactable && g->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts;
        }
        // Comes before the graphics are listed and before the placement is read as a clip below.
        if (rt) rt->Sync();
        for (auto& c : go.components())
            if (auto* g = ComponentCast<Graphic>(c.get()); g && g->IsLive())
                out.push_back({g, scale, effect.alpha, effect.blocksRaycasts, clip});
        // Narrowed only after this object's own graphics are listed: a mask clips its children,
        // not itself.
        if (mask && rt) {
            const Rect placed = rt->CanvasPlacement().rect;
            if (masks) masks->push_back({Ref<RectTransform>(rt), placed});
            clip = Intersect(clip, placed);
        }
        for (Transform* child : t.children()) Walk(*child, effect, clip, false);
    }
};

bool SameEffect(const CanvasGroup::Effect& a, const CanvasGroup::Effect& b) {
    return a.alpha == b.alpha && a.interactable == b.interactable && a.blocksRaycasts == b.blocksRaycasts;
}

} // namespace

// What BuildDrawOrder read to make the cached list. Fields such as alpha or sortingOrder are plain
// members that change without notice, so OrderStillHolds reads them again and compares. The canvas
// records keep the order of canvases_ and are matched by index.
struct EventSystem::OrderInputs {
    struct CanvasRead {
        Ref<Canvas> canvas;
        bool live, ownBatch;
        int sortingOrder;
        // Only for batch roots: what reaches them from above and their scale.
        float scale = 1;
        CanvasGroup::Effect above;
        std::optional<Rect> clipAbove;
    };
    std::vector<CanvasRead> canvases;
    std::vector<GroupRead> groups;
    std::vector<MaskRead> masks;
    void Clear() {
        canvases.clear();
        groups.clear();
        masks.clear();
    }
};

EventSystem::EventSystem()
    : keyboard_(std::make_shared<std::vector<TextInputEvent>>()), self_(std::make_shared<EventSystem*>(this)) {
    // Made first, so the input layer's phase-1 work runs before this system's.
    World::Current().GetSubsystem<input::Input>();
    // The overlay callback captures this shared slot instead of `this`; the destructor empties the
    // slot and later draws do nothing.
    std::shared_ptr<EventSystem*> self = self_;
    overlay_ = World::Current().GetSubsystem<render::RenderSystem>().AddOverlay(0, [self](render::DrawList& list) {
        if (*self) (*self)->Draw(list);
    });
    if (auto* app = app::App::Current()) {
        // The hook holds only the shared queue, so it stays safe after this system is gone.
        std::weak_ptr<std::vector<TextInputEvent>> queue = keyboard_;
        // Only queues the input; ReadKeyboard hands it out in BeginFrame, after the pointers. Both
        // Enter keys count as a submit.
        eventHook_ = app->AddEventHook([queue](const SDL_Event& e) {
            auto q = queue.lock();
            if (!q) return;
            if (e.type == SDL_TEXTINPUT) q->push_back({TextInputEvent::Kind::Text, e.text.text});
            else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE)
                q->push_back({TextInputEvent::Kind::Backspace, {}});
            else if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                q->push_back({TextInputEvent::Kind::Submit, {}});
        });
    }
}

// Other subsystems may already be gone here (the World drops them in a row): the overlay
// only sees that this one is gone.
EventSystem::~EventSystem() { *self_ = nullptr; }

EventSystem& EventSystem::current() { return World::Current().GetSubsystem<EventSystem>(); }

// Uses the same queue as real key events, so injected text is delivered in the same way and order.
void EventSystem::InjectText(TextInputEvent event) { keyboard_->push_back(std::move(event)); }

// Erasing first keeps a canvas from being listed twice. The new version number makes the cached
// draw order stale.
void EventSystem::Add(Canvas& canvas) {
    ++canvasesVersion_;
    EraseRef(canvases_, &canvas);
    canvases_.emplace_back(&canvas);
}
void EventSystem::Remove(Canvas& canvas) {
    ++canvasesVersion_;
    EraseRef(canvases_, &canvas);
}
void EventSystem::AddWorldRaycaster(Component& c) {
    EraseRef(worldRaycasters_, &c);
    worldRaycasters_.emplace_back(&c);
}
void EventSystem::RemoveWorldRaycaster(Component& c) { EraseRef(worldRaycasters_, &c); }

std::vector<EventSystem::DrawEntry> EventSystem::DrawOrder() const { return BuildDrawOrder(nullptr); }

// Collects the live canvases that have their own batch, sorts them and walks each in turn.
// `inputs` is null when the result will not be cached, and nothing is recorded then.
std::vector<EventSystem::DrawEntry> EventSystem::BuildDrawOrder(OrderInputs* inputs) const {
    std::vector<std::pair<std::pair<int, std::vector<int>>, Canvas*>> batches;
    for (auto& c : canvases_) {
        if (!c) {
            // A destroyed canvas still takes a slot, which keeps the records in step with
            // canvases_. OrderStillHolds refuses the cache while such an entry remains.
            if (inputs) inputs->canvases.push_back({Ref<Canvas>(), false, false, 0, 1, {}, {}});
            continue;
        }
        const bool live = c->IsLive(), own = c->OwnBatch();
        if (inputs) inputs->canvases.push_back({Ref<Canvas>(c.get()), live, own, live ? c->EffectiveSortingOrder() : 0, 1, {}, {}});
        if (live && own) batches.push_back({{c->EffectiveSortingOrder(), HierarchyKey(c->transform())}, c.get()});
    }
    // The sorting order decides first and the place in the hierarchy breaks ties, so order 5 draws
    // over order 0 wherever the two canvases sit.
    std::stable_sort(batches.begin(), batches.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<DrawEntry> out;
    for (auto& [key, canvas] : batches) {
        Walker w{out, canvas->scaleFactor(), inputs ? &inputs->groups : nullptr, inputs ? &inputs->masks : nullptr};
        Transform* parent = canvas->transform().parent();
        // A nested canvas that overrides sorting leaves its parent's batch but not its parent's
        // influence: the fading, locking and clipping from above are gathered here, since no walk
        // brings them down to it.
        CanvasGroup::Effect effect = parent ? CanvasGroup::Of(parent->gameObject()) : CanvasGroup::Effect{};
        std::optional<Rect> clip = InheritedClip(parent);
        // Completes the record made in the first loop, now that the scale and the influence from
        // above are known.
        if (inputs)
            for (auto& read : inputs->canvases)
                if (read.canvas.get() == canvas) {
                    read.scale = w.scale;
                    read.above = effect;
                    read.clipAbove = clip;
                }
        w.Walk(canvas->transform(), effect, clip, true);
    }
    return out;
}

// Compares the present state with the recorded inputs and gives up at the first difference. It
// reads orderInputs_ unchecked, so a cached order must exist before it is called.
bool EventSystem::OrderStillHolds() const {
    const OrderInputs& in = *orderInputs_;
    if (in.canvases.size() != canvases_.size()) return false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const auto& read = in.canvases[i];
        const Canvas* c = canvases_[i].get();
        if (!c || read.canvas.get() != c) return false;
        if (c->IsLive() != read.live || c->OwnBatch() != read.ownBatch) return false;
        // A canvas that was off and still is adds nothing to the list, so its other values do not
        // matter.
        if (!read.live) continue;
        if (c->EffectiveSortingOrder() != read.sortingOrder) return false;
        // A canvas drawn with its parent's batch needs no more checks here; its groups and masks
        // were recorded by that batch's walk.
        if (!read.ownBatch) continue;
        if (c->scaleFactor() != read.scale) return false;
        const Transform* parent = c->transform().parent();
        if (!SameEffect(parent ? CanvasGroup::Of(parent->gameObject()) : CanvasGroup::Effect{}, read.above)) return false;
        if (InheritedClip(parent) != read.clipAbove) return false;
    }
    for (const auto& g : in.groups)
        if (!g.Holds()) return false;
    for (const auto& m : in.masks)
        if (!m.Holds()) return false;
    return true;
}

// Serves the hit tests, which may run several times in a frame; Draw builds a fresh list instead.
// The cheap version checks come first, and orderKnown_ guards the use of orderInputs_ in
// OrderStillHolds.
const std::vector<EventSystem::DrawEntry>& EventSystem::CachedDrawOrder() const {
    const World& world = World::Current();
    if (orderKnown_ && orderVersion_ == world.hierarchyVersion() && orderCanvasesVersion_ == canvasesVersion_ &&
        OrderStillHolds())
        return order_;
    if (!orderInputs_) orderInputs_ = std::make_unique<OrderInputs>();
    orderInputs_->Clear();
    order_ = BuildDrawOrder(orderInputs_.get());
    orderKnown_ = true;
    orderCanvasesVersion_ = canvasesVersion_;
    // Read after the walk: its layout pass may itself count as a change.
    orderVersion_ = world.hierarchyVersion();
    return order_;
}

void EventSystem::Draw(render::DrawList& list) const {
    for (const DrawEntry& e : DrawOrder()) {
        GraphicContext ctx{list, e.scaleFactor, e.alpha, e.clip};
        e.graphic->Populate(ctx);
    }
    // Drawn last, so it lies over every canvas.
    Gui::Draw(list);
}

// Searches from the last drawn graphic to the first, so the topmost hit wins. Graphics that are no
// raycast target, or sit under a group that lets pointers through, do not stop the search.
GameObject* EventSystem::RaycastUi(Vector2 screen) const {
    const auto& order = CachedDrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        // Clips and hit tests work in canvas units: with a scale of 0.5, screen point (640, 360)
        // becomes (1280, 720).
        Vector2 p = screen / it->scaleFactor;
        if (it->clip && !it->clip->Contains(p)) continue;
        if (it->graphic->HitTest(p)) return &it->graphic->gameObject();
    }
    return nullptr;
}

// Tests the world point under the main camera against the layers of all live raycasters joined
// together. With no such raycaster, an empty mask or no camera, nothing in the world can be hit.
GameObject* EventSystem::RaycastWorld(Vector2 screen) const {
    std::uint32_t mask = 0;
    // The cast is unchecked, so AddWorldRaycaster must be given Physics2DRaycaster components
    // only.
    for (auto& r : worldRaycasters_)
        if (r && r->IsLive()) mask |= static_cast<std::uint32_t>(static_cast<Physics2DRaycaster*>(r.get())->eventMask);
    if (!mask) return nullptr;
    render::Camera* cam = render::Camera::main();
    if (!cam) return nullptr;
    Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    physics::Collider2D* hit = physics::Physics2D::OverlapPoint({world.x, world.y}, mask);
    return hit ? &hit->gameObject() : nullptr;
}

// The interface goes first, so anything it catches hides the world behind it.
GameObject* EventSystem::Raycast(Vector2 screen) const {
    if (GameObject* ui = RaycastUi(screen)) return ui;
    return RaycastWorld(screen);
}

// A negative id asks about any pointer. Only interface hits count, not world colliders.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& [id, data] : pointers_)
        if ((pointerId < 0 || id == pointerId) && RaycastUi(data.position)) return true;
    return false;
}

bool EventSystem::PressedThisFrame(int id) const { return std::find(pressed_.begin(), pressed_.end(), id) != pressed_.end(); }
bool EventSystem::ReleasedThisFrame(int id) const {
    return std::find(released_.begin(), released_.end(), id) != released_.end();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    GameObject* old = selected_.get();
    // Set before the handlers run, so they already see the new selection.
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // OnDeselect may itself have selected something else; the second test then keeps OnSelect from
    // going to an object that is no longer selected.
    if (go && selected_.get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::BeginFrame() {
    // Pointers lifted last frame were kept until now so that queries could still find them. They
    // must go before sampling, or a finger id used again would pass for a continued press.
    for (int id : released_) pointers_.erase(id);
    pressed_.clear();
    released_.clear();
    samples_.clear();
    for (const input::Touch& t : input::Input::touches())
        samples_.push_back({t.fingerId, t.position,
                            t.phase != input::TouchPhase::Ended && t.phase != input::TouchPhase::Canceled});
    // Pointers that vanished from the source were lifted where they last were.
    for (auto& [id, data] : pointers_) {
        bool seen = std::any_of(samples_.begin(), samples_.end(), [id = id](const PointerSample& s) { return s.id == id; });
        if (!seen) samples_.push_back({id, data.position, false});
    }
    // Processed from a separate list because Process adds to pointers_.
    for (const PointerSample& s : samples_) Process(s);
    // Runs after the pointers, so text goes to a field that was tapped in this same frame.
    ReadKeyboard();
}

void EventSystem::LateFrame() { Gui::RunFrame(); }

// An unknown pointer that is down starts a press, a known one that is down may drag, and a known
// one that is up is released. A lift without a recorded press is ignored.
void EventSystem::Process(const PointerSample& sample) {
    auto found = pointers_.find(sample.id);
    const bool known = found != pointers_.end();
    if (!known && !sample.down) return;
    PointerEventData& data = pointers_[sample.id];
    data.pointerId = sample.id;
    // A new pointer has no earlier position, so its first movement is zero.
    data.delta = known ? sample.position - data.position : Vector2{};
    data.position = sample.position;
    if (render::Camera* cam = render::Camera::main()) data.worldPosition = cam->ScreenToWorldPoint({sample.position.x, sample.position.y, 0});
    GameObject* hit = Raycast(sample.position);
    if (!known) {
        pressed_.push_back(sample.id);
        // Entering comes before the press, so press handlers find pointerEnter already set.
        EnterExit(data, hit);
        Press(data, hit);
        return;
    }
    if (sample.down) {
        EnterExit(data, hit);
        Drag(data);
        return;
    }
    released_.push_back(sample.id);
    // The release comes first, while pointerEnter still names the object under the pointer. The
    // null after it sends exits to everything entered, since a lifted pointer is over nothing.
    Release(data, hit);
    EnterExit(data, nullptr);
}

void EventSystem::Press(PointerEventData& data, GameObject* hit) {
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    data.dragging = false;
    // Restored before OnInitializePotentialDrag runs below, so a handler can switch the threshold
    // off for this press alone.
    data.useDragThreshold = true;
    // Pressing something with no select handler on it or above it gives null, which clears the
    // selection.
    GameObject* selectable = HandlerObject<ISelectHandler>(hit);
    if (selectable != selected_.get()) SetSelectedGameObject(selectable);
    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler, the object that would take the click holds the press, so Release can
    // match the two.
    if (!pressed) pressed = HandlerObject<IPointerClickHandler>(hit);
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.clickCount = 1;
    data.pointerDrag = HandlerObject<IDragHandler>(hit);
    if (data.pointerDrag)
        Execute<IInitializePotentialDragHandler>(data.pointerDrag.get(),
                                                 [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

// Starts the drag once the pointer has moved far enough, then reports each movement to
// pointerDrag. Does nothing if the press found no drag handler.
void EventSystem::Drag(PointerEventData& data) {
    if (!data.pointerDrag) return;
    if (!data.dragging) {
        Vector2 moved = data.position - data.pressPosition;
        // Measured from the press position, so slow movement adds up over frames. Squares avoid a
        // root: a move of (3, 4) gives 25 and meets a threshold of 5.
        if (data.useDragThreshold && moved.sqrMagnitude() < kDragThreshold * kDragThreshold) return;
        data.dragging = true;
        Execute<IBeginDragHandler>(data.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    }
    // A drag takes the pointer from whatever was pressed: no click follows.
    if (data.pointerPress && data.pointerPress.get() != data.pointerDrag.get()) {
        // The pressed object gets its up call now, because Release will find pointerPress empty.
        // An object that took both the press and the drag skips this block, so it can still be
        // clicked on release.
        Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        data.eligibleForClick = false;
    }
    if (data.pointerDrag && data.delta.sqrMagnitude() > 0)
        Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

// Calls the handlers in a fixed order: up, click, end of drag. The click needs the object under
// the pointer now to lead to the same handler that holds the press, so sliding off before lifting
// cancels it.
void EventSystem::Release(PointerEventData& data, GameObject* hit) {
    if (data.pointerPress) Execute<IPointerUpHandler>(data.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
    if (data.pointerPress && data.pointerPress.get() == clickTarget && data.eligibleForClick)
        Execute<IPointerClickHandler>(clickTarget, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // The entry itself stays in pointers_ until the next BeginFrame, so the press state is cleared
    // by hand.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
    data.eligibleForClick = false;
}

// Compares the ancestors of the old and new objects and tells only those that differ. Moving
// between two children of one panel exits the first and enters the second, while the panel hears
// nothing. Exits all run before enters, innermost object first.
void EventSystem::EnterExit(PointerEventData& data, GameObject* hit) {
    GameObject* old = data.pointerEnter.get();
    if (old == hit) return;
    auto chain = [](GameObject* go) {
        // References rather than pointers, as a handler may destroy objects further along the
        // chain.
        std::vector<Ref<GameObject>> out;
        for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) out.emplace_back(&t->gameObject());
        return out;
    };
    auto oldChain = chain(old), newChain = chain(hit);
    auto contains = [](const std::vector<Ref<GameObject>>& v, GameObject* go) {
        return std::any_of(v.begin(), v.end(), [go](const Ref<GameObject>& r) { return r.get() == go; });
    };
    data.pointerEnter = hit;
    for (auto& r : oldChain)
        if (r && !contains(newChain, r.get()))
            Execute<IPointerExitHandler>(r.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (auto& r : newChain)
        if (r && !contains(oldChain, r.get()))
            Execute<IPointerEnterHandler>(r.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::ReadKeyboard() {
    if (keyboard_->empty()) return;
    // The queue is emptied before any handler runs, so text injected by a handler waits for the
    // next frame and does not disturb this loop.
    auto events = std::move(*keyboard_);
    keyboard_->clear();
    GameObject* target = selected_.get();
    // Text typed with nothing selected is dropped, not saved for a later selection.
    if (!target) return;
    // If a handler moves the selection, the rest of this batch is dropped instead of reaching the
    // newly selected object.
    for (const TextInputEvent& e : events)
        if (selected_.get() == target)
            Execute<ITextInputHandler>(target, [&](ITextInputHandler& h) { h.OnTextInput(e); });
}

} // namespace engine::ui
