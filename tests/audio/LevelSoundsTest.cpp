// Shipped levels of each hero, opened after the first scene's start-up and played by the
// automatic player: the mixer's record of started sounds against the run's events, with each
// hero's own jump volume and power-up sound.
#include <map>
#include <string>

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "gameplay/EventManager.h"
#include "tests/gameplay/levels/LevelFixture.h"
#include "tests/gameplay/levels/LevelRunner.h"

namespace {
using engine::audio::AudioSystem;
using engine::audio::PlayedSound;

// What differs from hero to hero: the level to run, the clip expected for a power-up and the exact
// peak volume expected of a jump.
struct HeroCase {
    const char* scene;
    std::string_view powerUp;
    float jumpVolume;
    bool flies;  // the flap sounds on every second of a hold, not once a tap
};

class LevelSoundsTest : public levelplay::ShippedLevelTest, public ::testing::WithParamInterface<HeroCase> {
protected:
    void SetUp() override {
        ShippedLevelTest::SetUp();
        SoundManager::ResetForRun();
        // Switched on before a test loads its scenes, so that the record covers the level's loop
        // as well as its effects.
        world->GetSubsystem<AudioSystem>().SetRecording(true);
    }
    void TearDown() override {
        ShippedLevelTest::TearDown();
        SoundManager::ResetForRun();
    }
    const std::vector<PlayedSound>& played() { return world->GetSubsystem<AudioSystem>().played(); }
};

TEST_P(LevelSoundsTest, EveryEventOfTheRunIsHeardOnItsGroup) {
    const HeroCase& c = GetParam();
    ASSERT_TRUE(Load("Splash"));  // the services, as every run has them
    ASSERT_TRUE(Load(c.scene));
    std::map<std::string, int> events;
    // Makes a handler that adds one under the clip its event should sound. Counting by clip lets
    // the two multiplier events, which share a sound, add up to one total. The names become
    // strings from data() alone, so they must be null-terminated.
    auto count = [&events](const char* what) { return [&events, what] { ++events[what]; }; };
    EventManager::OnCoinCollected.Add(count(Sounds::OrbCollect_3.data()));
    EventManager::OnPowerUpCollected.Add(count(c.powerUp.data()));
    EventManager::OnHealthCollected.Add(count(Sounds::Health.data()));
    EventManager::OnShieldCollected.Add(count(Sounds::Shield.data()));
    EventManager::OnMagnetCollected.Add(count(Sounds::Magnet_v1.data()));
    EventManager::OnMultiplierTwoCollected.Add(count(Sounds::Multiplier.data()));
    EventManager::OnMultiplierFourCollected.Add(count(Sounds::Multiplier.data()));
    EventManager::OnBousItemCollected.Add(count(Sounds::RareAmulet_Pickup.data()));
    // Taken once the level is loaded; sounds that started earlier, as during the first scene, are
    // skipped below.
    const float start = engine::Time::realtimeSinceStartup();
    auto* sensor = engine::GameObject::FindWithTag("StageEndSensor");
    ASSERT_NE(sensor, nullptr);
    // Allows 1.5 times the frames needed at 10 units a second and 50 frames a second, plus 250. A
    // sensor at x = 200 gives 20 * 50 * 1.5 + 250 = 1750 frames, or 35 s.
    const int maxFrames = static_cast<int>(sensor->transform().position().x / 10.f * 50.f * 1.5f) + 250;
    const auto run = levelplay::PlayLoadedLevel(false, 0, maxFrames, [this] { Step(1, 0.02); });
    ASSERT_TRUE(run.finished) << c.scene << ": " << run.failure;

    std::map<std::string, int> heard;
    int jumps = 0, loops = 0;
    for (const PlayedSound& p : played()) {
        if (p.startedAt < start) continue;
        if (p.loop) {
            // Counts the level loop only if it was audible on the music group; other loops are
            // passed over without a check.
            loops += p.clip == Sounds::Gameplay_Loop && p.group == "Master/Background Music" && p.peakVolume > 0;
            continue;
        }
        EXPECT_EQ(p.group, "Master/SFX") << p.clip;
        EXPECT_GT(p.peakVolume, 0.f) << p.clip;
        ++heard[p.clip];
        if (p.clip == Sounds::Jump) {
            ++jumps;
            EXPECT_FLOAT_EQ(p.peakVolume, c.jumpVolume) << "the hero's jump volume on the 0 dB effects group";
        }
    }
    EXPECT_EQ(loops, 1) << "the level loop";
    // Goes from events to sounds: a clip that was never heard reads as 0 and fails, while sounds
    // with no counted event, such as jumps, are not compared here.
    for (auto& [clip, n] : events) EXPECT_EQ(heard[clip], n) << c.scene << ": " << clip;
    // Without this, a run that collected nothing would pass the comparison above.
    EXPECT_GT(events[std::string(Sounds::OrbCollect_3)], 0);
    EXPECT_GT(jumps, 0);
    if (!c.flies) {
        // An upper bound and not an equality, so a tap that brings no jump is allowed.
        EXPECT_LE(jumps, run.taps) << "a jump sounds only when the hero jumps";
    }
}

// Only the Skywyn case flies, so its jump count is not held to the number of taps.
INSTANTIATE_TEST_SUITE_P(Heroes, LevelSoundsTest,
                         ::testing::Values(HeroCase{"level_swiftail_18", Sounds::Power_UP_Swiftail, 0.5f, false},
                                           HeroCase{"level_skywyn_18", Sounds::Power_UP_Skywynt, 0.5f, true},
                                           HeroCase{"level_grappo_18", Sounds::Power_UP_Grappo, 1.f, false}));

} // namespace
