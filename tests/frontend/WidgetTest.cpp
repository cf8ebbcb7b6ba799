/*
 * Exercises the small interface widgets: the open-overlay list, the buttons with their pressed
 * looks, the pause button, self-sizing text and the slider tied to a scroll view. Each fixture
 * builds bare objects in code, wires up the references the widget needs, calls its handlers
 * directly or steps frames, and then reads public fields and images. The overlay list, the time
 * scale and canPause are static, so tests clear or restore them to keep one from leaking into
 * another.
 */
#include "frontend/ScreenFixture.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/widgets/Widgets.h"
#include "frontend/widgets/CommonButton.h"
#include "frontend/widgets/MenuButtons.h"
#include "frontend/widgets/OverlayManager.h"
#include "frontend/widgets/PauseButton.h"

namespace {
using engine::GameObject;
using Assets::scripts::ui::BUTTONSTATE;

class OverlayTest : public fetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The list is static, so entries left by an earlier test would make IsOverlayOpen true
        // here.
        OverlayManager::OverlaysOpen.clear();
    }
    static GameObject* Overlay(const char* name) {
        auto* go = GameObject::Create(name);
        go->AddComponent<OverlayRegister>();
        return go;
    }
};

TEST_F(OverlayTest, AnyActivePanelWithARegisterCountsAsOpen) {
    GameObject* first = Overlay("First");
    GameObject* second = Overlay("Second");
    EXPECT_TRUE(OverlayManager::IsOverlayOpen());
    // One panel closing must not report everything closed: with two listed, hiding the first
    // leaves one, and only hiding the second empties the list.
    first->SetActive(false);
    EXPECT_TRUE(OverlayManager::IsOverlayOpen());
    second->SetActive(false);
    EXPECT_FALSE(OverlayManager::IsOverlayOpen());

    // The panel is shown again first, so that it is listed when destroyed; the Step gives the
    // destruction a frame to complete.
    second->SetActive(true);
    GameObject::Destroy(second);
    Step();
    EXPECT_FALSE(OverlayManager::IsOverlayOpen()) << "a destroyed panel leaves the list";
    EXPECT_TRUE(OverlayManager::OverlaysOpen.empty());
}

// The list keeps duplicates: two adds make two entries, the first removal leaves one, so the
// overlay still counts as open, and the second leaves none.
TEST_F(OverlayTest, AddingTwiceNeedsTwoRemovals) {
    GameObject* panel = GameObject::Create("Panel");
    OverlayManager::AddOpenOverlay(panel);
    OverlayManager::AddOpenOverlay(panel);
    OverlayManager::RemoveOpenOverlay(panel);
    EXPECT_TRUE(OverlayManager::IsOverlayOpen());
    OverlayManager::RemoveOpenOverlay(panel);
    OverlayManager::RemoveOpenOverlay(panel);   // not listed: nothing happens
    EXPECT_FALSE(OverlayManager::IsOverlayOpen());
}

class CommonButtonTest : public fetest::ScreenTest {
protected:
    // T must have the button and look fields of CommonButton. All four looks get an image of their
    // own, so that a handler can switch between them and a test can tell which one is visible.
    template <class T>
    T* MakeButton() {
        auto* go = GameObject::Create("Button");
        auto* b = go->AddComponent<T>();
        b->button = go;
        for (auto* look : {&b->buttonDefault, &b->buttonDefaultPressed, &b->buttonActive, &b->buttonActivePressed})
            *look = GameObject::Create("Look", go)->AddComponent<engine::ui::Image>();
        return b;
    }
    // Visibility is read from the alpha, not from the object's active flag, and anything other
    // than exactly 1 counts as hidden.
    static bool Shown(const engine::Ref<engine::ui::Image>& image) { return image->color.a == 1.0f; }
};

TEST_F(CommonButtonTest, LooksFollowTheStateAndThePress) {
    auto* b = MakeButton<CommonButton>();
    b->onActive();
    EXPECT_TRUE(Shown(b->buttonActive));
    EXPECT_FALSE(Shown(b->buttonDefault));
    // The press picks its look from the current state: ACTIVE gives buttonActivePressed here,
    // DEFAULT gives buttonDefaultPressed further down. Leaving restores the unpressed look and
    // keeps the state.
    b->onPressed();
    EXPECT_TRUE(Shown(b->buttonActivePressed));
    EXPECT_FALSE(Shown(b->buttonActive));
    EXPECT_FALSE(Shown(b->buttonDefaultPressed));
    b->onExit();
    EXPECT_TRUE(Shown(b->buttonActive));
    EXPECT_EQ(b->state, BUTTONSTATE::ACTIVE);
    b->onDefault();
    b->onPressed();
    EXPECT_TRUE(Shown(b->buttonDefaultPressed));
    b->onExit();
    EXPECT_TRUE(Shown(b->buttonDefault));
    EXPECT_EQ(b->state, BUTTONSTATE::DEFAULT);
}

TEST_F(CommonButtonTest, PressesWithinThePopPopItOnce) {
    auto* b = MakeButton<CommonButton>();
    b->onPressed();
    Step(3);
    // These presses come 3 frames into the first pop. They must not start tweens of their own, or
    // the count over the whole tween manager would exceed 1.
    b->onPressed();
    b->onPressed();
    EXPECT_EQ(engine::tween::Tweens::Manager().ActiveCount(), 1);
    Step(20);   // 0.3 s and a little
    EXPECT_FALSE(b->tweening);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
    // With the pop finished and the scale back at 1, a new press must start another one; the guard
    // lasts only as long as the tween.
    b->onPressed();
    EXPECT_TRUE(b->tweening);
}

TEST_F(CommonButtonTest, ContinueActsOncePerShowingOfItsPane) {
    auto* b = MakeButton<ContinueButton>();
    b->onClick();
    EXPECT_TRUE(b->clicked);
    EXPECT_EQ(b->state, BUTTONSTATE::ACTIVE);
    b->onClick();
    EXPECT_EQ(b->state, BUTTONSTATE::ACTIVE) << "the second click does nothing";
    // Hiding and showing the object clears the clicked latch, so the button can act again the next
    // time its pane appears.
    b->gameObject().SetActive(false);
    b->gameObject().SetActive(true);
    EXPECT_FALSE(b->clicked);
}

TEST_F(CommonButtonTest, TheBackKeyTogglesThePauseAndTheBackgroundPausesWhenAllowed) {
    auto* pause = MakeButton<PauseButton>();
    auto* pane = GameObject::Create("PausePane");
    pane->SetActive(false);
    pause->pausePane = pane;
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(pane->activeSelf());
    EXPECT_EQ(pause->state, BUTTONSTATE::ACTIVE);
    // The second press must still reach the button while the time scale is 0, or the game could
    // not be resumed with the key.
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(pane->activeSelf());

    // canPause is static and gates the pause that comes from the application going to the
    // background; while it is false the call leaves the time scale at 1.
    PauseButton::canPause = false;
    pause->OnApplicationPause(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "no pause while a restart waits";
    PauseButton::canPause = true;
    pause->OnApplicationPause(true);
    // A repeated background call must not act as a toggle: the first sets the scale to 0, and a
    // toggle would bring it back to 1 here.
    pause->OnApplicationPause(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(pause->state, BUTTONSTATE::ACTIVE);
    // The time scale is global, so leaving it at 0 would freeze scaled time for later tests.
    engine::Time::SetTimeScale(1);
}

} // namespace

namespace {

class TextWidgetTest : public fetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        // The result is dropped; the call is made so that the canvas has a RectTransform before
        // elements are placed under it.
        engine::ui::RectTransform::Of(*canvas);
    }
    // A null parent places the element directly under the canvas.
    GameObject* Element(const char* name, engine::Vector2 size, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(name, parent ? parent : canvas);
        engine::ui::RectTransform::Of(*go).sizeDelta = size;
        return go;
    }
    GameObject* canvas = nullptr;
};

TEST_F(TextWidgetTest, AutoSizeTextFollowsThePreferredWidthInTheNextFrame) {
    // The starting width of 10 is only a placeholder that the component must replace; the height
    // of 50 must survive, since only the width follows the text.
    GameObject* label = Element("Label", {10, 50});
    auto* text = label->AddComponent<engine::ui::Text>();
    text->text = "Go";
    text->fontSize = 40;
    label->AddComponent<AutoSizeText>();
    Step();
    auto& rt = engine::ui::RectTransform::Of(*label);
    EXPECT_FLOAT_EQ(rt.rect().width, text->preferredWidth());
    const float before = rt.rect().width;
    text->text = "Go a lot further";
    Step();
    EXPECT_GT(rt.rect().width, before);
    EXPECT_FLOAT_EQ(rt.rect().width, text->preferredWidth());
    EXPECT_FLOAT_EQ(rt.rect().height, 50);
}

TEST_F(TextWidgetTest, TheSliderHidesForShortContentAndTheCheckStopsAfterFourFrames) {
    // The view is 300 high: content of 100 fits, so the slider must hide, while content of 900
    // overflows, so it must show.
    for (const bool tall : {false, true}) {
        GameObject* view = Element("View", {400, 300});
        auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
        GameObject* content = Element("Content", {400, tall ? 900.f : 100.f}, view);
        scroll->content = &engine::ui::RectTransform::Of(*content);
        GameObject* sliderObject = Element("Slider", {20, 300});
        auto* slider = sliderObject->AddComponent<engine::ui::Slider>();
        // The slider starts in the opposite state to the expected one, so the check passes only if
        // the coupling changed it.
        sliderObject->SetActive(!tall);
        auto* coupling = view->AddComponent<TextScrollWithSlider>();
        coupling->scrollRect = scroll;
        coupling->slider = slider;
        // Six frames are two more than the check needs; a counter still at 4 shows that it stopped
        // by itself.
        Step(6);
        EXPECT_EQ(sliderObject->activeSelf(), tall) << "tall " << tall;
        EXPECT_TRUE(coupling->setVisibility);
        EXPECT_EQ(coupling->counter, 4);
        if (tall) {
            // No Step follows, so the view must move within this call.
            slider->set_value(0.25f);
            EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4) << "the slider moves the view";
        }
        // Both objects go at once, so the next pass does not share the canvas with the previous
        // view and slider.
        GameObject::DestroyImmediate(view);
        GameObject::DestroyImmediate(sliderObject);
    }
}

} // namespace
