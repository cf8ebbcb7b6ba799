// What a player hears: the shipped game booted from its first scene, driven by taps on what
// is on screen and, in the level, by the automatic player; the mixer's own record of the
// sounds it started is checked against what each screen and event plays.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "frontend/widgets/PauseButton.h"
#include "gameplay/EventManager.h"
#include "gameplay/controller/GameController.h"
#include "gameplay/level/CoinManager.h"
#include "gameplay/progress/DataManager.h"
#include "support/EngineTest.h"
#include "tests/gameplay/levels/AutoPlayer.h"

namespace {
using engine::GameObject;
using engine::audio::AudioSystem;
using engine::audio::PlayedSound;
using engine::scene::SceneManager;

constexpr const char* kSfx = "Master/SFX";
constexpr const char* kMusic = "Master/Background Music";
constexpr double kFrame = 0.02;  // one physics step a frame, as the automatic player expects

class SoundJourneyTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        savedSettings_ = engine::ProjectSettings::Get();
        engine::ProjectSettings::Get().Load(std::string(GAME_ASSETS_DIR) + "/ProjectSettings.json");
        world->time().fixedDeltaTime = engine::ProjectSettings::Get().fixedTimestep;
        EventManager::ClearAll();
        DataManager::ResetForTests();
        CoinManager::ResetCoins();
        SoundManager::ResetForRun();
        engine::Random::InitState(7);
        mixer().SetRecording(true);
        ASSERT_TRUE(SceneManager::LoadSceneNow("Splash"));
    }
    void TearDown() override {
        EventManager::ClearAll();
        EngineTest::TearDown();
        DataManager::ResetForTests();
        SoundManager::ResetForRun();
        engine::ProjectSettings::Get() = savedSettings_;
    }

    AudioSystem& mixer() { return world->GetSubsystem<AudioSystem>(); }
    const std::vector<PlayedSound>& played() { return mixer().played(); }
    float Now() const { return engine::Time::realtimeSinceStartup(); }

    bool StepUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Step(1, kFrame);
        }
        return done();
    }
    bool ReachScene(const std::string& name, double seconds = 20) {
        return StepUntil([&] { return SceneManager::GetActiveSceneName() == name; }, seconds);
    }

    // The centre of an interface element on screen, in pixels.
    static engine::Vector2 ScreenCentre(GameObject& go) {
        auto& rt = engine::ui::RectTransform::Of(go);
        const engine::Rect r = rt.CanvasPlacement().rect;
        auto* canvas = go.GetComponentInParent<engine::ui::Canvas>();
        const float scale = canvas ? canvas->rootCanvas().scaleFactor() : 1.f;
        return {(r.x + r.width / 2) * scale, (r.y + r.height / 2) * scale};
    }
    static bool IsSelfOrBelow(const GameObject* hit, const GameObject& target) {
        for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == &target) return true;
        return false;
    }
    // Taps the named element once it is on screen and the top-most thing under its centre
    // (an advert card or a fade over it is waited out). The frame count of the tap.
    void Tap(const std::string& name, double wait = 20) {
        engine::Vector2 at{};
        const bool ready = StepUntil(
            [&] {
                GameObject* go = GameObject::Find(name);
                if (!go || !go->activeInHierarchy()) return false;
                at = ScreenCentre(*go);
                auto* ui = world->FindSubsystem<engine::ui::EventSystem>();
                return ui && IsSelfOrBelow(ui->RaycastUi(at), *go);
            },
            wait);
        ASSERT_TRUE(ready) << name << " is not the top-most element under its centre";
        tapsAt_.push_back(Now());
        engine::input::Input::InjectTap(at);
        Step(3, kFrame);
    }

    // The starts of a clip, optionally only those from `since` on.
    std::vector<PlayedSound> Starts(std::string_view clip, float since = -1, float until = 1e9f) {
        std::vector<PlayedSound> out;
        for (const PlayedSound& p : played())
            if (p.clip == clip && p.startedAt >= since && p.startedAt < until) out.push_back(p);
        return out;
    }
    int Heard(std::string_view clip, const char* group, float since = -1, float until = 1e9f) {
        int n = 0;
        for (const PlayedSound& p : Starts(clip, since, until)) n += p.group == group && p.peakVolume > 0;
        return n;
    }

    // Plays the loaded level with the automatic player until the controller ends the stage.
    int PlayLevel(int maxFrames = 20000) {
        GameObject* hero = GameObject::FindWithTag("Hero");
        EXPECT_NE(hero, nullptr);
        auto* controller = GameObject::FindObjectOfType<GameController>();
        EXPECT_NE(controller, nullptr);
        if (!hero || !controller) return 0;
        levelplay::AutoPlayer player(*hero);
        for (int f = 0; f < maxFrames && !controller->_stageEnded; ++f) {
            player.Think();
            Step(1, kFrame);
        }
        EXPECT_TRUE(controller->_stageEnded) << "the automatic player did not finish the level";
        return player.taps();
    }

    std::vector<float> tapsAt_;

private:
    engine::ProjectSettings savedSettings_;
};

// From the landing screen through a hero's tutorial level to its end pane: the menu loop, the
// clicks, the transition's power-up, the level loop with its cross-fade, every effect of the
// run and the end pane's star sounds.
TEST_F(SoundJourneyTest, FrontEndAndALevelPlayWhatTheirScreensAndEventsSay) {
    ASSERT_TRUE(ReachScene("Landing"));
    Step(60, kFrame);
    auto menuLoop = Starts(Sounds::IntroScreen_LevelSelect);
    ASSERT_EQ(menuLoop.size(), 1u) << "the landing starts the menu loop";
    EXPECT_EQ(menuLoop[0].group, kMusic);
    EXPECT_TRUE(menuLoop[0].loop);
    EXPECT_GT(menuLoop[0].peakVolume, 0.4f) << "it rises to full volume (the group is at -6 dB)";

    Tap("StartButton");
    ASSERT_TRUE(ReachScene("CharacterSelect"));
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx), 1) << "the start button clicks";

    // No level of the hero is finished, so its button starts its tutorial through the transition.
    Tap("Hero Swiftail");
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx), 2) << "the hero button clicks";
    ASSERT_TRUE(ReachScene("Transition"));
    Step(2, kFrame);
    EXPECT_EQ(Heard(Sounds::Power_UP_Swiftail, kSfx), 1) << "the transition plays the hero's power-up";
    EXPECT_EQ(Starts(Sounds::IntroScreen_LevelSelect).size(), 1u) << "the menu loop plays on, not restarted";

    std::map<std::string, int> events;
    auto count = [&events](const char* what) { return [&events, what] { ++events[what]; }; };
    EventManager::OnCoinCollected.Add(count("coin"));
    EventManager::OnPowerUpCollected.Add(count("power"));
    EventManager::OnHealthCollected.Add(count("health"));
    EventManager::OnShieldCollected.Add(count("shield"));
    EventManager::OnMagnetCollected.Add(count("magnet"));
    EventManager::OnMultiplierTwoCollected.Add(count("multiplier"));
    EventManager::OnMultiplierFourCollected.Add(count("multiplier"));
    EventManager::OnBousItemCollected.Add(count("amulet"));
    ASSERT_TRUE(StepUntil([] { return GameObject::FindObjectOfType<GameController>() != nullptr; }, 20));
    Step(1, kFrame);
    const float levelStart = Now();
    const std::string level = SceneManager::GetActiveSceneName();

    // The level loop comes in and the menu loop fades out and stops within its 1.25 s.
    Step(100, kFrame);
    auto gameLoop = Starts(Sounds::Gameplay_Loop);
    ASSERT_EQ(gameLoop.size(), 1u) << level << " starts the level loop";
    EXPECT_EQ(gameLoop[0].group, kMusic);
    EXPECT_GT(gameLoop[0].peakVolume, 0.4f);
    menuLoop = Starts(Sounds::IntroScreen_LevelSelect);
    ASSERT_EQ(menuLoop.size(), 1u);
    EXPECT_GE(menuLoop[0].endedAt, gameLoop[0].startedAt + 1.f);
    EXPECT_LE(menuLoop[0].endedAt, gameLoop[0].startedAt + 1.5f);

    const int taps = PlayLevel();
    const float stageEnd = Now();
    // Every pick-up is heard on the effects group, once per pick-up.
    EXPECT_EQ(Heard(Sounds::OrbCollect_3, kSfx, levelStart, stageEnd), events["coin"]) << level;
    EXPECT_GT(events["coin"], 0);
    EXPECT_EQ(Heard(Sounds::Power_UP_Swiftail, kSfx, levelStart, stageEnd), events["power"]);
    EXPECT_EQ(Heard(Sounds::Health, kSfx, levelStart, stageEnd), events["health"]);
    EXPECT_EQ(Heard(Sounds::Shield, kSfx, levelStart, stageEnd), events["shield"]);
    EXPECT_EQ(Heard(Sounds::Magnet_v1, kSfx, levelStart, stageEnd), events["magnet"]);
    EXPECT_EQ(Heard(Sounds::Multiplier, kSfx, levelStart, stageEnd), events["multiplier"]);
    EXPECT_EQ(Heard(Sounds::RareAmulet_Pickup, kSfx, levelStart, stageEnd), events["amulet"]);
    // A jump sounds for every jump the hero makes; a tap in the air makes none.
    const int jumps = Heard(Sounds::Jump, kSfx, levelStart, stageEnd);
    EXPECT_GT(jumps, 0);
    EXPECT_LE(jumps, taps);
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx, levelStart, stageEnd), 0) << "no button was pressed in the level";

    // The end pane: a star sound at full volume as each star grows, 0.5 s apart.
    Step(250, kFrame);
    auto stars = Starts(Sounds::OrbCollect_3, stageEnd);
    ASSERT_GE(stars.size(), 1u) << "the pane's stars are heard";
    ASSERT_LE(stars.size(), 3u);
    for (size_t i = 1; i < stars.size(); ++i) EXPECT_NEAR(stars[i].startedAt - stars[i - 1].startedAt, 0.5f, 0.05f);
    for (const PlayedSound& s : stars) EXPECT_GT(s.peakVolume, 0.9f) << "volume 1 on a 0 dB group";

}

// The settings pane's switches: off, the clicks and the loops go silent in every screen that
// follows and in the level; both are on at every start.
TEST_F(SoundJourneyTest, SettingsSwitchesHoldForTheRun) {
    ASSERT_TRUE(ReachScene("Landing"));
    Step(30, kFrame);
    Tap("SettingsButton");
    Tap("MusicButton");
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx), 2) << "the settings button and the music switch click";
    const size_t clicks = Starts(Sounds::UI_Interface).size();
    Tap("SFXButton");
    EXPECT_EQ(Starts(Sounds::UI_Interface).size(), clicks) << "turning the effects off is silent";
    Tap("SettingsButton");
    Tap("StartButton");
    ASSERT_TRUE(ReachScene("CharacterSelect"));
    Tap("Hero Swiftail");
    ASSERT_TRUE(ReachScene("Transition"));
    ASSERT_TRUE(StepUntil([] { return GameObject::FindObjectOfType<GameController>() != nullptr; }, 20));
    Step(100, kFrame);
    EXPECT_EQ(Starts(Sounds::UI_Interface).size(), clicks);
    EXPECT_TRUE(Starts(Sounds::Power_UP_Swiftail).empty());
    auto gameLoop = Starts(Sounds::Gameplay_Loop);
    ASSERT_EQ(gameLoop.size(), 1u) << "the level loop runs on, muted";
    EXPECT_FLOAT_EQ(gameLoop[0].peakVolume, 0.f);
    EXPECT_FALSE(SoundManager::MusicAllowed());
    EXPECT_FALSE(SoundManager::SoundEffectsAllowed());
}

// In a level, the pause button switches to the menu loop and back to the level loop.
TEST_F(SoundJourneyTest, PauseSwitchesTheMusic) {
    ASSERT_TRUE(ReachScene("Landing"));
    Tap("StartButton");
    ASSERT_TRUE(ReachScene("CharacterSelect"));
    Tap("Hero Swiftail");
    ASSERT_TRUE(StepUntil([] { return GameObject::FindObjectOfType<GameController>() != nullptr; }, 20));
    Step(100, kFrame);
    auto* pause = GameObject::FindObjectOfType<PauseButton>();
    if (!pause) GTEST_SKIP() << "this build's level display has no pause button";
    const float before = Now();
    Tap(pause->gameObject().name());
    Step(100, kFrame);
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx, before), 1);
    auto menu = Starts(Sounds::IntroScreen_LevelSelect, before);
    ASSERT_EQ(menu.size(), 1u) << "pausing plays the menu loop";
    EXPECT_GT(menu[0].peakVolume, 0.4f);
    auto game = Starts(Sounds::Gameplay_Loop);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_GE(game[0].endedAt, before) << "the level loop fades out on real time while paused";

    const float resumed = Now();
    Tap(pause->gameObject().name());
    Step(100, kFrame);
    game = Starts(Sounds::Gameplay_Loop, resumed);
    ASSERT_EQ(game.size(), 1u) << "closing the pause pane brings the level loop back";
    EXPECT_GT(game[0].peakVolume, 0.4f);
    menu = Starts(Sounds::IntroScreen_LevelSelect, before);
    EXPECT_GE(menu[0].endedAt, resumed);
}

} // namespace
