/*
 * Presses, moves and lifts an injected finger and checks who hears of it: the element on top, the
 * nearest parent with a handler, or nobody. Probes write their events into one shared list, so
 * both receiver and order can be compared. Button tests follow clicks, tints and the canvas groups
 * above the control. The last part compares the kept draw order with a freshly walked one after a
 * single change to the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Raycasters.h"

namespace {

using engine::Vector2;
using namespace engine::ui;

// Records the pointer events its object gets.
class Probe final : public engine::Behaviour,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerClickHandler,
                    public IPointerEnterHandler,
                    public IPointerExitHandler {
public:
    // Must be set before the first event arrives, since Note writes straight through it; Attach
    // does so.
    std::vector<std::string>* log = nullptr;
    void Note(const char* what) { log->push_back(name() + ":" + what); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
};

class PointerDispatch : public uitest::UiFixture {
protected:
    Probe* Attach(engine::Component& c) {
        auto* p = c.gameObject().AddComponent<Probe>();
        p->log = &events_;
        return p;
    }
    std::vector<std::string> events_;
};

TEST_F(PointerDispatch, TheTopMostElementTakesThePress) {
    // Back covers 300 to 700 each way and Front 450 to 550, so (500, 500) lies on both and (650,
    // 500) misses Front.
    Attach(*MakeImage("Back", {500, 500}, {400, 400}));
    Attach(*MakeImage("Front", {500, 500}, {100, 100}));
    // A second canvas sorted lower draws below, so it never wins where they overlap.
    auto* lowObject = engine::GameObject::Create("LowCanvas");
    lowObject->AddComponent<Canvas>()->sortingOrder = -1;
    Attach(*MakeImage("Low", {500, 500}, {400, 400}, lowObject));

    Tap({500, 500});
    EXPECT_EQ(events_, (std::vector<std::string>{"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));
    events_.clear();
    Tap({650, 500});
    EXPECT_EQ(events_, (std::vector<std::string>{"Back:enter", "Back:down", "Back:up", "Back:click", "Back:exit"}));
    events_.clear();

    canvas->sortingOrder = -2;   // now the other canvas is on top
    Tap({500, 500});
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_[1], "Low:down");
}

TEST_F(PointerDispatch, EventsBubbleToTheNearestParentWithAHandler) {
    auto* parent = MakeImage("Panel", {500, 500}, {400, 400});
    Attach(*parent);
    // The label's centre is at (300 + 200, 300 + 200), right under the pointer, but it has no
    // handler, so the panel hears both the enter and the press.
    MakeImage("Label", {200, 200}, {50, 50}, &parent->gameObject());
    Down({500, 500});
    EXPECT_EQ(events_, (std::vector<std::string>{"Panel:enter", "Panel:down"}));
    EXPECT_TRUE(events().IsPointerOverGameObject(0));
    Up();
    EXPECT_TRUE(events().IsPointerOverGameObject(0));   // the lifting frame still reports it
    Step();
    EXPECT_FALSE(events().IsPointerOverGameObject(0));
}

TEST_F(PointerDispatch, ACanvasGroupThatBlocksNothingLetsPointersThrough) {
    Attach(*MakeImage("Back", {500, 500}, {400, 400}));
    auto* front = MakeImage("Front", {500, 500}, {100, 100});
    Attach(*front);
    auto* group = front->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Down({500, 500});
    EXPECT_EQ(events_, (std::vector<std::string>{"Back:enter", "Back:down"}));
    Up();

    group->blocksRaycasts = true;
    group->interactable = false;   // still hit, but its controls are off
    events_.clear();
    Down({500, 500});
    // A probe is no control, so a group that is not interactable does not keep the press from it.
    EXPECT_EQ(events_[1], "Front:down");
    Up();
}

TEST_F(PointerDispatch, NothingUnderThePointerMeansNotOverTheInterface) {
    // The box is there but is no raycast target, so a press right on it counts as a press on
    // nothing.
    MakeImage("Box", {100, 100}, {50, 50})->raycastTarget = false;
    Down({100, 100});
    EXPECT_FALSE(events().IsPointerOverGameObject());
    Up();
}

struct ClickCase {
    const char* name;
    Vector2 release;
    bool interactable;
    bool groupInteractable;
    int clicks;
};

using ButtonLook = uitest::UiFixture;

class ButtonClick : public uitest::UiFixture, public ::testing::WithParamInterface<ClickCase> {};

// The button covers 400 to 600 by 450 to 550, so a release at (520, 510) still clicks and one at
// (900, 500) does not. The second Down moves the held finger rather than starting another press.
// The button's own flag and that of a group on the same object can each stop the click.
TEST_P(ButtonClick, ClicksOnlyWhenPressAndReleaseLandOnAnInteractableButton) {
    const ClickCase& c = GetParam();
    int clicks = 0;
    Button* b = MakeButton("Play", {500, 500}, {200, 100}, &clicks);
    b->set_interactable(c.interactable);
    b->gameObject().AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
    Down({500, 500});
    Down(c.release);
    Up();
    EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonClick,
                         ::testing::Values(ClickCase{"Inside", {520, 510}, true, true, 1},
                                           ClickCase{"DraggedOff", {900, 500}, true, true, 0},
                                           ClickCase{"NotInteractable", {500, 500}, false, true, 0},
                                           ClickCase{"GroupNotInteractable", {500, 500}, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected tints are read from the button's own colours, so the test holds whatever the defaults
// are. Press and release show after their frame, while set_interactable must recolour without one.
TEST_F(ButtonLook, ButtonTintsWhilePressedAndWhenDisabled) {
    Button* b = MakeButton("Play", {500, 500}, {200, 100}, nullptr);
    auto* image = b->GetComponent<Image>();
    Step();
    EXPECT_EQ(image->tint(), b->colors.normalColor);
    Down({500, 500});
    EXPECT_EQ(image->tint(), b->colors.pressedColor);
    Up();
    EXPECT_EQ(image->tint(), b->colors.normalColor);
    b->set_interactable(false);
    EXPECT_EQ(image->tint(), b->colors.disabledColor);
}

// Which canvas groups a control sits under is found again only when the hierarchy
// changes; each step here must still reach its state at once.
TEST_F(ButtonLook, GroupsAboveAreFollowedThroughHierarchyChanges) {
    auto* panel = MakeImage("Panel", {500, 500}, {400, 400});
    // This group stands beside the panel, not above the button, so it must have no effect until
    // the button is moved under it.
    auto* locked = engine::GameObject::Create("Locked", canvasObject);
    auto* lockedGroup = locked->AddComponent<CanvasGroup>();
    lockedGroup->interactable = false;
    Button* b = MakeButton("Play", {500, 500}, {200, 100}, nullptr);
    b->transform().SetParent(&panel->transform());
    Step();
    EXPECT_TRUE(b->IsInteractable());

    auto* panelGroup = panel->gameObject().AddComponent<CanvasGroup>();
    EXPECT_TRUE(b->IsInteractable());
    panelGroup->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    // A disabled group counts as absent, though its interactable flag is still false.
    panelGroup->set_enabled(false);
    EXPECT_TRUE(b->IsInteractable());

    b->transform().SetParent(&locked->transform());
    EXPECT_FALSE(b->IsInteractable());
    // A new group on the button does not cut off those above it; the locked one still decides
    // until ignoreParentGroups is set.
    auto* own = b->gameObject().AddComponent<CanvasGroup>();
    EXPECT_FALSE(b->IsInteractable());
    own->ignoreParentGroups = true;
    EXPECT_TRUE(b->IsInteractable());
    own->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    // Set back to true before the group goes, so the false that follows can only come from the
    // locked group.
    own->interactable = true;
    engine::GameObject::DestroyImmediate(own);
    EXPECT_FALSE(b->IsInteractable());
    lockedGroup->interactable = true;
    Step();
    EXPECT_EQ(b->GetComponent<Image>()->tint(), b->colors.normalColor);
    lockedGroup->interactable = false;
    Step();
    EXPECT_EQ(b->GetComponent<Image>()->tint(), b->colors.disabledColor);
}

TEST_F(ButtonLook, ListenersCanBeRemoved) {
    int clicks = 0;
    Button* b = MakeButton("Play", {500, 500}, {200, 100}, &clicks);
    int other = 0;
    // RemoveListener takes the id returned here. The first tap reaches both listeners, the second
    // just the one MakeButton added.
    int id = b->onClick.AddListener([&other] { ++other; });
    Tap({500, 500});
    b->onClick.RemoveListener(id);
    Tap({500, 500});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
}

// The draw order raycasts share is kept across frames; each change here leaves the
// hierarchy as it was, yet must reach the next raycast as a fresh walk would see it.
struct OrderChange {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and reach the objects
    // through the scene alone. Naming the struct here also declares OrderScene ahead of its
    // definition.
    void (*apply)(struct OrderScene&);
};

struct OrderScene {
    Canvas* main = nullptr;
    Canvas* other = nullptr;
    Canvas* nested = nullptr;
    CanvasGroup* group = nullptr;
    CanvasScaler* scaler = nullptr;
    RectTransform* mask = nullptr;
};

class CachedOrder : public uitest::UiFixture, public ::testing::WithParamInterface<OrderChange> {
protected:
    // Grouped (400 to 600) and InNested (450 to 550) lie over Back (200 to 800); Other (50 to 950)
    // lies below them on its own canvas. Clipped covers 1050 to 1350 across but shows only inside
    // its mask, the panel at 1100 to 1300 by 400 to 600.
    void SetUp() override {
        UiFixture::SetUp();
        scene_.main = canvas;
        scene_.scaler = canvasObject->AddComponent<CanvasScaler>();
        MakeImage("Back", {500, 500}, {600, 600});
        auto* grouped = MakeImage("Grouped", {500, 500}, {200, 200});
        scene_.group = grouped->gameObject().AddComponent<CanvasGroup>();
        auto* panel = MakeImage("Panel", {1200, 500}, {200, 200});
        panel->gameObject().AddComponent<RectMask2D>();
        scene_.mask = panel->GetComponent<RectTransform>();
        MakeImage("Clipped", {100, 100}, {300, 300}, &panel->gameObject());
        auto* nestedObject = engine::GameObject::Create("Nested", canvasObject);
        auto& nestedRect = engine::ui::RectTransform::Of(*nestedObject);
        nestedRect.anchorMin = {0, 0};
        nestedRect.anchorMax = {1, 1};
        nestedRect.sizeDelta = {0, 0};
        scene_.nested = nestedObject->AddComponent<Canvas>();
        MakeImage("InNested", {500, 500}, {100, 100}, nestedObject);
        auto* otherObject = engine::GameObject::Create("OtherCanvas");
        scene_.other = otherObject->AddComponent<Canvas>();
        scene_.other->sortingOrder = -1;
        MakeImage("Other", {500, 500}, {900, 900}, otherObject);
        Step();
    }

    std::vector<std::string> Hits() {
        std::vector<std::string> out;
        for (Vector2 p : probes_) {
            engine::GameObject* hit = events().RaycastUi(p);
            out.push_back(hit ? hit->name() : "-");
        }
        return out;
    }

    // The sizes are asserted first, which leaves this helper on a mismatch, so the loop never
    // indexes past the kept list.
    void ExpectCacheMatchesFreshWalk() {
        const auto fresh = events().DrawOrder();
        const auto& cached = events().CachedDrawOrder();
        ASSERT_EQ(cached.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cached[i].graphic, fresh[i].graphic);
            EXPECT_EQ(cached[i].scaleFactor, fresh[i].scaleFactor);
            EXPECT_EQ(cached[i].alpha, fresh[i].alpha);
            EXPECT_EQ(cached[i].blocksRaycasts, fresh[i].blocksRaycasts);
            EXPECT_EQ(cached[i].clip, fresh[i].clip);
        }
    }

    OrderScene scene_;
    // Before a change these hit InNested, Grouped, Clipped twice, nothing, and Other twice. (1350,
    // 650) lies outside the mask until the panel moves or grows.
    std::vector<Vector2> probes_{{500, 500}, {420, 420}, {1110, 410}, {1280, 580}, {1350, 650}, {900, 900}, {100, 900}};
};

// Hits runs first so that an order is already kept when the change arrives; otherwise the test
// would only see a first build. The last check catches a case that moves nothing, where matching
// lists would prove little.
TEST_P(CachedOrder, AChangeReachesTheNextRaycast) {
    const auto before = Hits();
    ExpectCacheMatchesFreshWalk();
    GetParam().apply(scene_);
    Step();
    ExpectCacheMatchesFreshWalk();
    EXPECT_NE(Hits(), before) << "the change should move some hit";
}

// GroupStopsBlocking sends (420, 420) from Grouped to Back. MaskMoves puts the panel at 1200 to
// 1400 by 500 to 700, so (1110, 410) hits nothing and (1350, 650) hits Clipped.
INSTANTIATE_TEST_SUITE_P(
    Changes, CachedOrder,
    ::testing::Values(
        OrderChange{"GroupStopsBlocking", [](OrderScene& s) { s.group->blocksRaycasts = false; }},
        OrderChange{"GroupedImageHidden", [](OrderScene& s) { s.group->gameObject().SetActive(false); }},
        OrderChange{"CanvasSortsBelowTheOther", [](OrderScene& s) { s.main->sortingOrder = -2; }},
        OrderChange{"NestedCanvasSortsOnItsOwn", [](OrderScene& s) { s.nested->overrideSorting = true; s.nested->sortingOrder = -5; }},
        OrderChange{"MaskMoves", [](OrderScene& s) { s.mask->set_anchoredPosition({1300, 600}); }},
        OrderChange{"MaskGrows", [](OrderScene& s) { s.mask->sizeDelta = {400, 400}; }},
        OrderChange{"ScalerHalvesTheCanvas", [](OrderScene& s) {
            // At half scale Back covers 100 to 400 pixels instead of 200 to 800, so (500, 500)
            // falls through to Other on the unscaled canvas.
            s.scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
            s.scaler->scaleFactor = 0.5f;
        }}),
    [](const auto& info) { return std::string(info.param.name); });

// The same buffer address after two idle frames shows that nothing was rebuilt. A fade moves no
// hit, so it is checked by comparing entries, alpha included, rather than by raycasts.
TEST_F(CachedOrder, HeldAcrossQuietFramesAndRebuiltOnAFade) {
    // A move-assigned rebuild always brings a buffer of its own.
    const auto* kept = events().CachedDrawOrder().data();
    Step();
    Step();
    EXPECT_EQ(events().CachedDrawOrder().data(), kept);
    ExpectCacheMatchesFreshWalk();
    scene_.group->alpha = 0.25f;
    Step();
    ExpectCacheMatchesFreshWalk();
}

} // namespace
