/*
 * Drives audio sources, mixer groups, the listener and decibel conversion through the engine with
 * generated silent WAVs, so nothing depends on real sound files. A test writes a clip as a
 * resource, loads it into a source on a new object, then advances the engine by fixed steps and
 * compares play state, time and volume. Volume is followed from the source through its mixer group
 * and that group's parents to the listener. Most step lengths are 0.125 s, which binary floating
 * point holds exactly, so times can be compared without drift.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {
using namespace engine;
using namespace engine::audio;

// A silent 16-bit stereo PCM WAV at 44100 Hz (the mixer's own format, so the length is exact).
std::string SilentWav(double seconds) {
    // A frame is 2 channels of 2 bytes, hence 4.
    const std::uint32_t rate = 44100, channels = 2, bytesPerFrame = 4;
    // The cast drops a partial frame. 0.5 s gives 22050 frames, or 88200 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(seconds * rate) * bytesPerFrame;
    std::string s;
    // Both writers put the low byte first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff); };
    auto u16 = [&](std::uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk with its
    // header, 8 for the data header, so 36 plus the samples.
    s += "RIFF"; u32(36 + dataBytes); s += "WAVE";
    s += "fmt "; u32(16); u16(1); u16(channels); u32(rate); u32(rate * bytesPerFrame); u16(bytesPerFrame); u16(16);
    s += "data"; u32(dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

class AudioTest : public testsupport::EngineTest {
protected:
    // The file must be written before Load looks for it. The object belongs to the engine, so the
    // returned reference is good only while that object lives.
    AudioSource& MakeSource(const std::string& clipPath, float seconds) {
        WriteResource(clipPath + ".wav", SilentWav(seconds));
        auto* go = GameObject::Create("speaker", nullptr);
        auto* src = go->AddComponent<AudioSource>();
        src->clip = assets::Resources::Load<AudioClip>(clipPath);
        EXPECT_TRUE(src->clip);
        return *src;
    }
};

TEST_F(AudioTest, ClipEndsAtItsLengthOnRealTimeEvenWhenGameTimeStops) {
    AudioSource& src = MakeSource("Sounds/half", 0.5);
    ASSERT_FLOAT_EQ(src.clip->length(), 0.5f);
    // With game time stopped, the source can only advance on real time. Three steps reach 0.375 s;
    // the fourth reaches the 0.5 s length, which ends the clip and puts its time back to 0.
    Time::SetTimeScale(0);
    src.Play();
    Step(3, 0.125);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0.375f);
    Step(1, 0.125);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0.f);

    src.loop = true;
    src.Play();
    // Five steps make 0.625 s, which wraps past the 0.5 s end to 0.125.
    Step(5, 0.125);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0.125f);
}

TEST_F(AudioTest, ClipsLoadFromBundlesWithTheirLength) {
    std::filesystem::path folder = dir / "bundle_src";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "beep.wav", std::ios::binary) << SilentWav(0.25);
    // Packing does not decode, so this file still goes into the bundle and fails when it is
    // loaded.
    std::ofstream(folder / "broken.wav", std::ios::binary) << "not a sound";
    ASSERT_TRUE(assets::PackFolder(folder, dir / "sounds"));
    auto bundle = assets::AssetBundle::LoadFromFile(dir / "sounds");
    ASSERT_TRUE(bundle);
    auto clip = bundle->LoadAsset<AudioClip>("beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_FALSE(bundle->LoadAsset<AudioClip>("broken"));
    EXPECT_TRUE(log->Contains("does not decode"));
}

TEST_F(AudioTest, PauseHoldsTimeAndStopRewinds) {
    AudioSource& src = MakeSource("Sounds/long", 2.0);
    src.Pause();  // nothing to pause yet
    EXPECT_FALSE(src.isPaused());
    src.Play();
    Step(2, 0.125);
    src.Pause();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(src.isPaused());
    // A whole second passes while paused, yet the time stays at the 0.25 s reached before.
    Step(8, 0.125);
    EXPECT_FLOAT_EQ(src.time(), 0.25f);
    src.UnPause();
    Step(1, 0.125);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0.375f);

    src.Stop();
    EXPECT_FALSE(src.isPlaying());
    EXPECT_FLOAT_EQ(src.time(), 0.f);
    src.UnPause();  // a stopped source does not resume
    Step(1, 0.125);
    EXPECT_FALSE(src.isPlaying());

    src.Play();
    Step(1, 0.125);
    src.Play();  // restarts from the beginning
    EXPECT_FLOAT_EQ(src.time(), 0.f);
    // Disabling the source ends playback at once, without a step in between.
    src.set_enabled(false);
    EXPECT_FALSE(src.isPlaying());
}

// Exposed names point at a group by plain name or by full path. "Nowhere" points at a group absent
// from the tree, so loading logs it and the rest of the mixer stays usable.
constexpr const char* kMixer = R"({
  "groups": {"name": "Master", "children": [
    {"name": "Music", "volume": -6},
    {"name": "SFX", "children": [{"name": "Voice"}]}]},
  "exposed": {"MasterVolume": "Master", "MusicVolume": "Music", "VoiceVolume": "Master/SFX/Voice",
              "Nowhere": "Drums"}
})";

TEST_F(AudioTest, GroupDecibelsScaleTheirSourcesDownTheTree) {
    WriteResource("MasterAudioMixer.json", kMixer);
    auto mixer = assets::Resources::Load<AudioMixer>("MasterAudioMixer");
    ASSERT_TRUE(mixer);
    EXPECT_TRUE(log->Contains("'Nowhere' names no group"));
    AudioSource& music = MakeSource("Sounds/tune", 0.5);
    AudioSource& voice = MakeSource("Sounds/line", 0.5);
    music.outputAudioMixerGroup = mixer->FindMatchingGroups("Music").at(0);
    voice.outputAudioMixerGroup = mixer->FindGroup("Voice");
    ASSERT_TRUE(voice.outputAudioMixerGroup);
    EXPECT_EQ(voice.outputAudioMixerGroup->path(), "Master/SFX/Voice");
    music.volume = 0.5f;

    // Starts at a value the mixer does not hold, so the check below proves that GetFloat wrote to
    // it.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -6.f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -20.f));
    // -20 dB is a gain of 0.1; times the source's own volume of 0.5 that is 0.05.
    EXPECT_NEAR(music.EffectiveVolume(), 0.05f, 1e-5);
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", LinearToDecibels(0.5f)));
    // Halving Master halves what is below it: music goes from 0.05 to 0.025, and voice, at full
    // volume through groups left at 0 dB, to 0.5.
    EXPECT_NEAR(music.EffectiveVolume(), 0.025f, 1e-5);
    EXPECT_NEAR(voice.EffectiveVolume(), 0.5f, 1e-5);
    EXPECT_TRUE(mixer->SetFloat("VoiceVolume", -80.f));
    // -80 dB counts as silence: the gain is exactly 0, not the 0.0001 the formula would give.
    EXPECT_FLOAT_EQ(voice.EffectiveVolume(), 0.f);
    music.mute = true;
    EXPECT_FLOAT_EQ(music.EffectiveVolume(), 0.f);

    EXPECT_FALSE(mixer->SetFloat("Nowhere", 0.f));
    EXPECT_FALSE(mixer->GetFloat("Unknown", db));
    // The failed read left the earlier value in place.
    EXPECT_FLOAT_EQ(db, -6.f);
}

TEST_F(AudioTest, OnlyAListenerHearsAndTheRecordKeepsWhatReachedIt) {
    auto& system = world->GetSubsystem<AudioSystem>();
    system.SetRecording(true);
    AudioSource& src = MakeSource("Sounds/beep", 0.5);
    src.volume = 0.5f;
    src.Play();
    Step(1, 0.1);
    EXPECT_TRUE(src.isPlaying()) << "time runs without a listener";
    EXPECT_FLOAT_EQ(system.OutputVolume(src), 0.f);

    auto* ears = GameObject::Create("ears", nullptr)->AddComponent<AudioListener>();
    Step(1, 0.1);
    EXPECT_FLOAT_EQ(system.OutputVolume(src), 0.5f);
    ears->set_enabled(false);
    // Asked without a step, so the volume must follow the listener's state at the moment of the
    // call.
    EXPECT_FLOAT_EQ(system.OutputVolume(src), 0.f);
    ears->set_enabled(true);
    src.loop = true;
    src.PlayDelayed(0.2f);  // a restart is a new start, recorded once it sounds
    // 0.1 s into a 0.2 s delay the restart has not sounded, so the record still holds just the
    // first start. The two steps after it carry the source past the delay.
    Step(1, 0.1);
    ASSERT_EQ(system.played().size(), 1u);
    Step(2, 0.1);
    ASSERT_EQ(system.played().size(), 2u);
    EXPECT_EQ(system.played()[0].clip, "beep");
    EXPECT_FLOAT_EQ(system.played()[0].peakVolume, 0.5f);
    EXPECT_TRUE(system.played()[1].loop);
    EXPECT_FLOAT_EQ(system.played()[1].peakVolume, 0.5f);
    GameObject::DestroyImmediate(&ears->gameObject());
    EXPECT_FALSE(system.HasListener());
}

TEST(AudioDecibels, MapsToLinearGain) {
    struct Case { float db, linear; } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-80, 0}, {-120, 0}};
    for (auto c : cases) {
        EXPECT_NEAR(DecibelsToLinear(c.db), c.linear, 1e-4) << c.db;
        // Skipped for silence, since -80 and -120 both map to 0 and the way back cannot tell them
        // apart.
        if (c.linear > 0) {
            EXPECT_NEAR(LinearToDecibels(c.linear), c.db, 1e-3) << c.db;
        }
    }
    // The logarithm of 0 has no finite value, so the result stops at the floor of -80.
    EXPECT_FLOAT_EQ(LinearToDecibels(0), -80.f);
}

TEST_F(AudioTest, BadMixerFilesLoadNothing) {
    // Here the root group is an array of numbers instead of an object; in the next file the groups
    // have no name.
    WriteResource("Mixers/bad.json", R"({"groups": [1, 2]})");
    WriteResource("Mixers/unnamed.json", R"({"groups": {"children": [{"volume": 0}]}})");
    EXPECT_FALSE(assets::Resources::Load<AudioMixer>("Mixers/bad"));
    EXPECT_FALSE(assets::Resources::Load<AudioMixer>("Mixers/unnamed"));
    EXPECT_TRUE(log->Contains("audio mixer not loaded"));
}

} // namespace
