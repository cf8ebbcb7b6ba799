#include "frontend/ScreenFixture.h"

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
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
    first->SetActive(false);
    EXPECT_TRUE(OverlayManager::IsOverlayOpen());
    second->SetActive(false);
    EXPECT_FALSE(OverlayManager::IsOverlayOpen());

    second->SetActive(true);
    GameObject::Destroy(second);
    Step();
    EXPECT_FALSE(OverlayManager::IsOverlayOpen()) << "a destroyed panel leaves the list";
    EXPECT_TRUE(OverlayManager::OverlaysOpen.empty());
}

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
    template <class T>
    T* MakeButton() {
        auto* go = GameObject::Create("Button");
        auto* b = go->AddComponent<T>();
        b->button = go;
        for (auto* look : {&b->buttonDefault, &b->buttonDefaultPressed, &b->buttonActive, &b->buttonActivePressed})
            *look = GameObject::Create("Look", go)->AddComponent<engine::ui::Image>();
        return b;
    }
    static bool Shown(const engine::Ref<engine::ui::Image>& image) { return image->color.a == 1.0f; }
};

TEST_F(CommonButtonTest, LooksFollowTheStateAndThePress) {
    auto* b = MakeButton<CommonButton>();
    b->onActive();
    EXPECT_TRUE(Shown(b->buttonActive));
    EXPECT_FALSE(Shown(b->buttonDefault));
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
    b->onPressed();
    b->onPressed();
    EXPECT_EQ(engine::tween::Tweens::Manager().ActiveCount(), 1);
    Step(20);   // 0.3 s and a little
    EXPECT_FALSE(b->tweening);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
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
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(pane->activeSelf());

    PauseButton::canPause = false;
    pause->OnApplicationPause(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "no pause while a restart waits";
    PauseButton::canPause = true;
    pause->OnApplicationPause(true);
    pause->OnApplicationPause(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(pause->state, BUTTONSTATE::ACTIVE);
    engine::Time::SetTimeScale(1);
}

} // namespace
