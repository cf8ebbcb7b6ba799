#include "tests/journeys/JourneyDriver.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "frontend/AppQuit.h"

namespace journey {
namespace {

class ScreensJourney : public JourneyTest {};

TEST_F(ScreensJourney, CoverFlowIsReachedFromTheLevelSelectStartsALevelAndGoesBack) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tap("CoverFlowButton"));
    ASSERT_TRUE(WaitForScene("LevelCoverFlow", 60));
    Frames(30);
    EXPECT_TRUE(Plays("IntroScreen"));  // the menu music
    {
        // the background fills the view
        engine::GameObject* background = engine::GameObject::Find("Background");
        ASSERT_NE(background, nullptr);
        const engine::Rect b = background->GetComponent<engine::render::SpriteRenderer>()->bounds();
        const engine::Rect view = engine::render::Camera::main()->WorldBounds();
        EXPECT_TRUE(b.x <= view.x && b.y <= view.y && b.xMax() >= view.xMax() && b.yMax() >= view.yMax());
    }
    EXPECT_TRUE(Reachable("BackButton"));
    EXPECT_TRUE(Reachable("SettingsButton"));

    // the back key goes to the hero select, and so does the back button
    BackKey();
    ASSERT_TRUE(WaitForScene("CharacterSelect", 30));
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("ChapterSelect", 60 * 3));  // its tutorial is done
    Frames(30);
    ASSERT_TRUE(Tap("CardChapter1"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 30));
    Frames(60);
    ASSERT_TRUE(Tap("CoverFlowButton"));
    ASSERT_TRUE(WaitForScene("LevelCoverFlow", 60));
    Frames(30);
    ASSERT_TRUE(Tap("BackButton"));
    ASSERT_TRUE(WaitForScene("CharacterSelect", 30));

    // a level chosen on the cover flow: the row starts on the first level not yet played
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("ChapterSelect", 60 * 3));
    Frames(30);
    ASSERT_TRUE(Tap("CardChapter1"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 30));
    Frames(60);
    ASSERT_TRUE(Tap("CoverFlowButton"));
    ASSERT_TRUE(WaitForScene("LevelCoverFlow", 60));
    Frames(60);
    engine::GameObject* start = ActiveCoverStart();
    ASSERT_NE(start, nullptr);
    {
        // the cover's number, drawn in the middle of its picture, shows beside the start button
        engine::Transform* picture = start->transform().parent()->Find("Picture");
        ASSERT_NE(picture, nullptr);
        const engine::Rect p = picture->gameObject().GetComponent<engine::render::SpriteRenderer>()->bounds();
        const engine::Rect b = start->GetComponent<engine::render::SpriteRenderer>()->bounds();
        const engine::Rect middle{p.x + p.width / 4, p.y + p.height / 4, p.width / 2, p.height / 2};
        EXPECT_TRUE(b.xMax() <= middle.x || middle.xMax() <= b.x || b.yMax() <= middle.y || middle.yMax() <= b.y)
            << "the start button covers the cover's number";
    }
    ASSERT_TRUE(TapObject(*start));
    ASSERT_TRUE(WaitForScene("Transition", 60 * 3));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 8));
}

TEST_F(ScreensJourney, FinishingALevelUnlocksTheNextCover) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Tap("CoverFlowButton"));
    ASSERT_TRUE(WaitForScene("LevelCoverFlow", 60));
    Frames(60);
    // the row stands on level 2, the first not yet finished
    ASSERT_NE(ActiveCoverStart(), nullptr);
    ASSERT_TRUE(TapObject(*ActiveCoverStart()));
    ASSERT_TRUE(WaitForScene("level_swiftail_02", 60 * 12));
    Frames(5);
    ASSERT_TRUE(PlayToEndPane());
    Frames(60 * 4);
    ASSERT_TRUE(Tap("ContinueButton"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60 * 8));
    Frames(60);
    // the row now stands on level 3, unlocked: its start button takes the tap
    StartActiveCover("level_swiftail_03");
}

TEST_F(ScreensJourney, GameCompleteOpenedDirectlyShowsItsFiguresAndItsBackKeyLeaves) {
    // the first scene's start-up, then the screen that no code loads
    engine::app::AppConfig config;
    config.firstScene = "Splash";
    config.scene = "GameComplete";
    config.assetsDir = GAME_ASSETS_DIR;
    config.dataDir = (dir / "data").string();
    config.headless = true;
    app = std::make_unique<engine::app::App>(config);
    ASSERT_TRUE(app->Boot());
    ASSERT_EQ(Scene(), "GameComplete");
    Frames(90);
    for (const char* figure : {"FigureSwiftail", "FigureGrapplo", "FigureSkywren"}) {
        engine::GameObject* go = engine::GameObject::Find(figure);
        ASSERT_NE(go, nullptr) << figure;
        auto* sprite = go->GetComponent<engine::render::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        const engine::Rect view = engine::render::Camera::main()->WorldBounds(), b = sprite->bounds();
        EXPECT_TRUE(sprite->isActiveAndEnabled() && b.xMax() > view.x && b.x < view.xMax() &&
                    b.yMax() > view.y && b.y < view.yMax())
            << figure << " is not in view";
    }
    EXPECT_TRUE(Reachable("EndGameButton"));
    BackKey();
    EXPECT_TRUE(WaitForScene("LevelSelect", 30));
}

// Held down, a common button shows its pressed picture and pops; let go, it acts.
TEST_F(ScreensJourney, CommonButtonsShowTheirPressedPictureAndPop) {
    ThroughTutorial();
    if (HasFatalFailure()) return;
    auto pressed = [](engine::GameObject& button) {
        for (engine::Transform* child : button.transform().children())
            if (child->gameObject().name() == "Pressed")
                if (auto* image = child->gameObject().GetComponent<engine::ui::Image>()) return image->color.a > 0.5f;
        return false;
    };
    {
        // a level card's play button pops when pressed; slid off before the release, it
        // starts nothing
        auto cards = CardPlayButtons();
        ASSERT_FALSE(cards.empty());
        engine::GameObject& play = *cards.front();
        const auto r = *ScreenRect(play);
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        bool top = false;
        for (engine::GameObject* hit = engine::ui::EventSystem::current().Raycast(at); hit && !top;
             hit = hit->transform().parent() ? &hit->transform().parent()->gameObject() : nullptr)
            top = hit == &play;
        ASSERT_TRUE(top) << "the card's play button is covered";
        const float rest = play.transform().localScale().x;
        engine::input::Input::InjectDrag(at, {960, 1040}, 12);
        float largest = rest;
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            largest = std::max(largest, play.transform().localScale().x);
        }
        EXPECT_GT(largest, rest * 1.2f) << "the card does not pop";
        Frames(30);
        EXPECT_EQ(Scene(), "LevelSelect");
    }
    for (const char* name : {"NextChapter", "SwitchButton"}) {
        SCOPED_TRACE(name);
        engine::GameObject* button = Drawn(name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(Reachable(name));
        EXPECT_FALSE(pressed(*button));
        const auto r = *ScreenRect(*button);
        engine::input::Input::InjectHold({r.x + r.width / 2, r.y + r.height / 2});
        Frames(4);
        EXPECT_TRUE(pressed(*button));
        EXPECT_GT(button->transform().localScale().x, 1.01f) << "no pop";
        engine::input::Input::InjectRelease();
        Frames(30);
    }
    EXPECT_TRUE(WaitForScene("CharacterSelect", 30));
}

TEST_F(ScreensJourney, BackKeyOnEveryScreen) {
    int quits = 0;
    ToHeroSelect();
    if (HasFatalFailure()) return;
    AppQuit::hook = [&quits] { ++quits; };
    // hero select: the back key closes an open settings pane, with its gate, then goes to
    // the landing
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_TRUE(Drawn("MusicButton"));
    ASSERT_TRUE(Tap("CrossPromoButton"));
    ASSERT_TRUE(SumGateShown());
    BackKey();
    EXPECT_FALSE(Drawn("MusicButton"));
    EXPECT_FALSE(SumGateShown());
    EXPECT_EQ(Scene(), "CharacterSelect");
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_FALSE(SumGateShown()) << "the pane came back with its gate open";
    EXPECT_TRUE(Reachable("CrossPromoButton"));
    BackKey();
    BackKey();
    ASSERT_TRUE(WaitForScene("Landing", 30));
    // landing: the gate closes first, then the pane, then the app quits
    ASSERT_TRUE(Tap("SettingsButton"));
    EXPECT_TRUE(Drawn("MusicButton"));
    ASSERT_TRUE(Tap("CrossPromoButton"));
    ASSERT_TRUE(SumGateShown());
    BackKey();
    EXPECT_FALSE(SumGateShown());
    EXPECT_TRUE(Drawn("MusicButton"));
    EXPECT_EQ(quits, 0);
    BackKey();
    EXPECT_FALSE(Drawn("MusicButton"));
    EXPECT_EQ(quits, 0);
    BackKey();
    EXPECT_EQ(quits, 1);
    // chapter select and level select ignore it and offer back buttons
    ASSERT_TRUE(Tap("StartButton"));
    ASSERT_TRUE(WaitForScene("CharacterSelect", 30));
    Frames(10);
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("level_swiftail_01", 60 * 12));
    Frames(10);
    // a level: the back key opens and closes the pause pane
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    BackKey();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    BackKey();
    ASSERT_TRUE(Tap("HomeButton"));
    ASSERT_TRUE(WaitForScene("LevelSelect", 60));
    Frames(60);
    BackKey(30);
    EXPECT_EQ(Scene(), "LevelSelect");
    ASSERT_TRUE(Tap("BackButton"));
    ASSERT_TRUE(WaitForScene("ChapterSelect", 30));
    Frames(30);
    BackKey(30);
    EXPECT_EQ(Scene(), "ChapterSelect");
    ASSERT_TRUE(Tap("BackButton"));
    EXPECT_TRUE(WaitForScene("Landing", 30));
    AppQuit::hook = [] {};
}

} // namespace
} // namespace journey
