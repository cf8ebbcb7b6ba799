#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventHandlers.h"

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
    EXPECT_EQ(events_[1], "Front:down");
    Up();
}

TEST_F(PointerDispatch, NothingUnderThePointerMeansNotOverTheInterface) {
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

TEST_F(ButtonLook, ListenersCanBeRemoved) {
    int clicks = 0;
    Button* b = MakeButton("Play", {500, 500}, {200, 100}, &clicks);
    int other = 0;
    int id = b->onClick.AddListener([&other] { ++other; });
    Tap({500, 500});
    b->onClick.RemoveListener(id);
    Tap({500, 500});
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
}

} // namespace
