#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/app/App.h"

namespace engine { class GameObject; }
namespace engine::platform { class FixedReachability; }

namespace journey {

// The real app, booted headless from its first scene over the shipped assets, on the fixed
// 1/60 s clock, with a fresh data folder (a first start after installation). A journey acts
// only as a player: it finds what is drawn by its rectangle on screen, checks that nothing
// covers it there and taps it through the input layer; it reads the scene shown, the texts
// drawn and the clips the mixer plays.
class JourneyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // How Boot starts the app: headless from the first scene, over the journey's data folder.
    engine::app::AppConfig GameConfig() const;
    // Boots the app over the journey's data folder.
    void Boot();
    // The player closes the app (its quit notifications, then its end); the next Boot is a
    // later start, a new process with nothing kept in memory.
    void Quit();
    void Frames(int n);
    // Runs frames until `done` holds, up to `maxFrames`; false when it never held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Waits for the scene, sitting through any advert on the way.
    bool WaitForScene(const std::string& scene, int maxFrames = 900);
    std::string Scene() const;

    // The screen rectangle (pixels, y up) of a drawn interface element, or of a world-space
    // collider seen through the main camera; nothing when it is not drawn.
    static std::optional<engine::Rect> ScreenRect(engine::GameObject& go);
    // The active object of that name that is drawn on screen (the last in the hierarchy when
    // several are), or null.
    static engine::GameObject* Drawn(const std::string& name);
    // Whether a tap at the centre of the named element reaches it first: the top-most hit
    // there is the element or one of its children.
    ::testing::AssertionResult Reachable(const std::string& name) const;
    // Taps the centre of the named drawn element, after checking that it is the top-most hit.
    ::testing::AssertionResult Tap(const std::string& name, int framesAfter = 3);
    // Taps the centre of a drawn object, after checking that it is the top-most hit there.
    ::testing::AssertionResult TapObject(engine::GameObject& go, int framesAfter = 3);
    // Drawn objects of that name in reading order: top row first, left to right.
    static std::vector<engine::GameObject*> AllDrawn(const std::string& name);
    // Taps a screen point.
    void TapAt(engine::Vector2 at, int framesAfter = 3);
    void BackKey(int framesAfter = 3);
    // Every text drawn on screen this frame, top-most last.
    static std::vector<std::string> Texts();
    static bool Shows(const std::string& text);
    // The clips playing now.
    static std::vector<std::string> Playing();
    static bool Plays(const std::string& clip);

    // Whether the arithmetic gate is on screen.
    static bool SumGateShown();
    // Reads the sum the arithmetic gate shows and taps the answer button with the right
    // result, or with a wrong one.
    ::testing::AssertionResult AnswerSumGate(bool right);

    // Whether the advert stand-in's card is on screen.
    static bool AdvertShown();
    // Lets a shown advert run to its end, then closes it with its close button, as a
    // patient player does; nothing when no advert is shown.
    ::testing::AssertionResult SitThroughAdvert(int maxFrames = 60 * 40);

    // Plays the level on screen with the automatic player until its end pane shows; `watch`
    // looks at the screen after every frame.
    ::testing::AssertionResult PlayToEndPane(int maxFrames = 60 * 240, const std::function<void()>& watch = {});
    // Whether a sprite of the object is drawn inside the main camera's view.
    static bool SpriteInView(engine::GameObject& go);
    // The end pane is in view.
    static bool EndPaneShown();

    int playedFrames = 0;  // physics frames of the last PlayToEndPane
    // The common roads: from the first screen to the hero select (closing the first start's
    // advert), and on through the first hero's tutorial to the level select.
    void ToHeroSelect(bool firstStart = true);
    void ThroughTutorial();
    // The level cards' play buttons on the level select, in reading order.
    static std::vector<engine::GameObject*> CardPlayButtons();
    // The start button of the cover in the middle of the cover flow's row: the active one.
    static engine::GameObject* ActiveCoverStart();
    // From the level select: the cover flow's button, then the active cover's start button,
    // until the level opens.
    void StartActiveCover(const std::string& level);

    // Outside pages the app asked the system to open.
    std::vector<std::string> links;
    // The machine's network as the app sees it (online at the start).
    engine::platform::FixedReachability* network = nullptr;
    std::filesystem::path dir;
    // The shipped files the app boots from (a journey may point it at a damaged copy).
    std::string assetsDir = GAME_ASSETS_DIR;
    std::unique_ptr<engine::app::App> app;
    std::unique_ptr<engine::LogCapture> log;
};

} // namespace journey
