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
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "frontend/widgets/PauseButton.h"
#include "gameplay/EventManager.h"
#include "gameplay/controller/GameController.h"
#include "tests/gameplay/levels/AutoPlayer.h"
#include "tests/journeys/JourneyDriver.h"

namespace {
using engine::GameObject;
using engine::audio::AudioSystem;
using engine::audio::PlayedSound;
using engine::scene::SceneManager;

constexpr const char* kSfx = "Master/SFX";
constexpr const char* kMusic = "Master/Background Music";

class SoundJourneyTest : public journey::JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        SoundManager::ResetForRun();
        Boot();
        mixer().SetRecording(true);
    }
    void TearDown() override {
        JourneyTest::TearDown();
        SoundManager::ResetForRun();
    }

    AudioSystem& mixer() { return app->world().GetSubsystem<AudioSystem>(); }
    const std::vector<PlayedSound>& played() { return mixer().played(); }
    static float Now() { return engine::Time::realtimeSinceStartup(); }
    static bool InLevel() { return GameObject::FindObjectOfType<GameController>() != nullptr; }
    // To the landing screen, past the first start's advert.
    ::testing::AssertionResult ToLanding() {
        if (!WaitForScene("Landing", 60 * 8)) return ::testing::AssertionFailure() << "no landing screen";
        Frames(30);
        return SitThroughAdvert();
    }

    // From the first screen into Swiftail's first level, by taps.
    ::testing::AssertionResult IntoFirstLevel() {
        if (auto landed = ToLanding(); !landed) return landed;
        if (auto tapped = Tap("StartButton"); !tapped) return tapped;
        if (!WaitForScene("CharacterSelect")) return ::testing::AssertionFailure() << "no hero select";
        if (auto tapped = Tap("Hero Swiftail"); !tapped) return tapped;
        if (!RunUntil(InLevel, 1200)) return ::testing::AssertionFailure() << "no level after the hero button";
        return ::testing::AssertionSuccess();
    }

    // The starts of a clip from `since` until `until`.
    std::vector<PlayedSound> Starts(std::string_view clip, float since = -1, float until = 1e9f) {
        std::vector<PlayedSound> out;
        for (const PlayedSound& p : played())
            if (p.clip == clip && p.startedAt >= since && p.startedAt < until) out.push_back(p);
        return out;
    }
    // Those of them heard on the group.
    int Heard(std::string_view clip, const char* group, float since = -1, float until = 1e9f) {
        int n = 0;
        for (const PlayedSound& p : Starts(clip, since, until)) n += p.group == group && p.peakVolume > 0;
        return n;
    }

    // A careless player: through the hero's tutorial with the automatic player, except that it
    // does not jump while a drawn object whose name starts with `ahead` is close in front of the
    // hero, until `enough` says so. False when no such object came into view or the level never
    // ended.
    ::testing::AssertionResult PlayCarelessly(const std::string& ahead, const std::function<bool()>& enough) {
        GameObject* hero = GameObject::FindWithTag("Hero");
        if (!hero) return ::testing::AssertionFailure() << "no hero";
        auto close = [hero, &ahead] {
            const float x = hero->transform().position().x;
            for (auto* sprite : GameObject::FindObjectsOfType<engine::render::SpriteRenderer>()) {
                // the object itself, or the picture of its body
                GameObject& go = sprite->gameObject();
                const auto* parent = go.transform().parent();
                const bool named = go.name().rfind(ahead, 0) == 0 ||
                                   (parent && parent->gameObject().name().rfind(ahead, 0) == 0);
                if (!named || !SpriteInView(go)) continue;
                const float dx = sprite->transform().position().x - x;
                if (dx > 0 && dx < 9) return true;
            }
            return false;
        };
        levelplay::AutoPlayer player(*hero);
        const double step = app->world().time().fixedDeltaTime;
        bool seen = false;
        for (int i = 0; i < 60 * 240 && !EndPaneShown(); ++i) {
            const bool holdBack = !enough() && close();
            seen = seen || holdBack;
            if (!holdBack && GameObject::FindWithTag("Hero") == hero) player.Think();
            engine::platform::Platform::Tick(step);
            app->world().Step(step);
        }
        if (!seen) return ::testing::AssertionFailure() << "no " << ahead << " came into view";
        if (!EndPaneShown()) return ::testing::AssertionFailure() << "the level never ended";
        return ::testing::AssertionSuccess();
    }
};

// From the landing screen through a hero's tutorial level and on to the level select: the
// menu loop, the clicks, the transition's power-up, the level loop with its cross-fade, every
// effect of the run, the end pane's star sounds and the menu loop again.
TEST_F(SoundJourneyTest, FrontEndAndALevelPlayWhatTheirScreensAndEventsSay) {
    ASSERT_TRUE(ToLanding());
    Frames(60);
    auto menuLoop = Starts(Sounds::IntroScreen_LevelSelect);
    ASSERT_EQ(menuLoop.size(), 1u) << "the landing starts the menu loop";
    EXPECT_EQ(menuLoop[0].group, kMusic);
    EXPECT_TRUE(menuLoop[0].loop);
    EXPECT_GT(menuLoop[0].peakVolume, 0.4f) << "it rises to full volume (the group is at -6 dB)";

    ASSERT_TRUE(Tap("StartButton"));
    ASSERT_TRUE(WaitForScene("CharacterSelect"));
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx), 1) << "the start button clicks";

    // No level of the hero is finished, so its button starts its tutorial through the transition.
    ASSERT_TRUE(Tap("Hero Swiftail"));
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx), 2) << "the hero button clicks";
    ASSERT_TRUE(WaitForScene("Transition"));
    Frames(3);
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
    ASSERT_TRUE(RunUntil(InLevel, 1200));
    Frames(1);
    const float levelStart = Now();
    const std::string level = SceneManager::GetActiveSceneName();

    // The level loop comes in and the menu loop fades out and stops within its 1.25 s.
    Frames(150);
    auto gameLoop = Starts(Sounds::Gameplay_Loop);
    ASSERT_EQ(gameLoop.size(), 1u) << level << " starts the level loop";
    EXPECT_EQ(gameLoop[0].group, kMusic);
    EXPECT_GT(gameLoop[0].peakVolume, 0.4f);
    menuLoop = Starts(Sounds::IntroScreen_LevelSelect);
    ASSERT_EQ(menuLoop.size(), 1u);
    EXPECT_GE(menuLoop[0].endedAt, gameLoop[0].startedAt + 1.f);
    EXPECT_LE(menuLoop[0].endedAt, gameLoop[0].startedAt + 1.5f);

    ASSERT_TRUE(PlayToEndPane());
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
    EXPECT_GT(Heard(Sounds::Jump, kSfx, levelStart, stageEnd), 0) << "the hero's jumps";
    EXPECT_EQ(Heard(Sounds::Tada, kSfx, levelStart, stageEnd), 1) << "the level's secret area, entered once";
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx, levelStart, stageEnd), 0) << "no button was pressed in the level";

    // The end pane: a star sound at full volume as each star grows, 0.5 s apart.
    Frames(360);
    auto stars = Starts(Sounds::OrbCollect_3, stageEnd);
    ASSERT_GE(stars.size(), 1u) << "the pane's stars are heard";
    ASSERT_LE(stars.size(), 3u);
    for (size_t i = 1; i < stars.size(); ++i) EXPECT_NEAR(stars[i].startedAt - stars[i - 1].startedAt, 0.5f, 0.05f);
    for (const PlayedSound& s : stars) EXPECT_GT(s.peakVolume, 0.9f) << "volume 1 on a 0 dB group";

    const size_t clicks = Starts(Sounds::UI_Interface).size();
    ASSERT_TRUE(Tap("ContinueButton"));
    EXPECT_EQ(Starts(Sounds::UI_Interface).size(), clicks + 1) << "the continue button clicks";
    ASSERT_TRUE(WaitForScene("LevelSelect"));
    Frames(150);
    menuLoop = Starts(Sounds::IntroScreen_LevelSelect);
    ASSERT_EQ(menuLoop.size(), 2u) << "the menu loop returns on the level select";
    EXPECT_GT(menuLoop[1].peakVolume, 0.4f);
    gameLoop = Starts(Sounds::Gameplay_Loop);
    EXPECT_GE(gameLoop[0].endedAt, 0.f) << "the level loop has faded out";

}

// The settings pane's switches: off, the clicks and the loops go silent in every screen that
// follows and in the level; both are on at every start.
TEST_F(SoundJourneyTest, SettingsSwitchesHoldForTheRun) {
    ASSERT_TRUE(ToLanding());
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Tap("MusicButton"));
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx), 2) << "the settings button and the music switch click";
    const size_t clicks = Starts(Sounds::UI_Interface).size();
    ASSERT_TRUE(Tap("SFXButton"));
    EXPECT_EQ(Starts(Sounds::UI_Interface).size(), clicks) << "turning the effects off is silent";
    ASSERT_TRUE(Tap("SettingsButton"));
    ASSERT_TRUE(Tap("StartButton"));
    ASSERT_TRUE(WaitForScene("CharacterSelect"));
    ASSERT_TRUE(Tap("Hero Swiftail"));
    ASSERT_TRUE(WaitForScene("Transition"));
    ASSERT_TRUE(RunUntil(InLevel, 1200));
    Frames(150);
    EXPECT_EQ(Starts(Sounds::UI_Interface).size(), clicks);
    EXPECT_TRUE(Starts(Sounds::Power_UP_Swiftail).empty());
    auto gameLoop = Starts(Sounds::Gameplay_Loop);
    ASSERT_EQ(gameLoop.size(), 1u) << "the level loop runs on, muted";
    EXPECT_FLOAT_EQ(gameLoop[0].peakVolume, 0.f);
    EXPECT_FALSE(SoundManager::MusicAllowed());
    EXPECT_FALSE(SoundManager::SoundEffectsAllowed());

    // not saved: the next start has both on again
    SoundManager::ResetForRun();
    Boot();
    mixer().SetRecording(true);
    ASSERT_TRUE(ToLanding());
    Frames(60);
    EXPECT_EQ(Heard(Sounds::IntroScreen_LevelSelect, kMusic), 1) << "the menu loop is heard at the next start";
    ASSERT_TRUE(Tap("StartButton"));
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx), 1) << "and the clicks";
}

// In a level, the pause button switches to the menu loop and back to the level loop.
TEST_F(SoundJourneyTest, PauseSwitchesTheMusic) {
    ASSERT_TRUE(IntoFirstLevel());
    Frames(150);
    auto* pause = GameObject::FindObjectOfType<PauseButton>();
    ASSERT_NE(pause, nullptr) << "the level's display has no pause button";
    const float before = Now();
    ASSERT_TRUE(Tap(pause->gameObject().name()));
    Frames(150);
    EXPECT_EQ(Heard(Sounds::UI_Interface, kSfx, before), 1);
    auto menu = Starts(Sounds::IntroScreen_LevelSelect, before);
    ASSERT_EQ(menu.size(), 1u) << "pausing plays the menu loop";
    EXPECT_GT(menu[0].peakVolume, 0.4f);
    auto game = Starts(Sounds::Gameplay_Loop);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_GE(game[0].endedAt, before) << "the level loop fades out on real time while paused";

    const float resumed = Now();
    ASSERT_TRUE(Tap(pause->gameObject().name()));
    Frames(150);
    game = Starts(Sounds::Gameplay_Loop, resumed);
    ASSERT_EQ(game.size(), 1u) << "closing the pause pane brings the level loop back";
    EXPECT_GT(game[0].peakVolume, 0.4f);
    menu = Starts(Sounds::IntroScreen_LevelSelect, before);
    EXPECT_GE(menu[0].endedAt, resumed);
}

// Spikes that the hero does not jump hurt it; each hurt is heard once, at full volume.
TEST_F(SoundJourneyTest, AHazardThatHurtsTheHeroIsHeard) {
    ASSERT_TRUE(IntoFirstLevel());
    Frames(1);
    int hurt = 0;
    EventManager::OnHazardCollected.Add([&hurt] { ++hurt; });
    const float start = Now();
    ASSERT_TRUE(PlayCarelessly("Spikes", [&hurt] { return hurt > 0; }));
    ASSERT_GE(hurt, 1);
    EXPECT_EQ(Heard(Sounds::thud, kSfx, start), hurt) << "one sound per hurt";
    const float full = Starts(Sounds::Power_UP_Swiftail).at(0).peakVolume;  // the transition's, at volume 1
    for (const PlayedSound& p : Starts(Sounds::thud, start)) EXPECT_NEAR(p.peakVolume, full, 0.05f);
}

} // namespace
