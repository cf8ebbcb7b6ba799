#include "audio/AudioFixture.h"

#include "audio/AudioChannel.h"
#include "audio/SoundManager.h"
#include "audio/SoundPaths.h"
#include "audio/game/SoundManager.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundlePacker.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/SceneManager.h"
#include "framework/Services.h"

#include <cstdint>
#include <fstream>

namespace fs = std::filesystem;

std::string SilentWav(double seconds) {
    const std::uint32_t rate = 44100, channels = 2, bytesPerFrame = 4;
    // Whole frames only: 0.5 s is 22050 frames, or 88200 bytes.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(seconds * rate) * bytesPerFrame;
    std::string s;
    // Written byte by byte, lowest first, because WAV fields are little-endian whatever the host's
    // order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        s += char(v & 0xff);
        s += char(v >> 8);
    };
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36.
    u32(36 + dataBytes);
    s += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * bytesPerFrame);
    u16(bytesPerFrame);
    u16(16);
    s += "data";
    u32(dataBytes);
    s.append(dataBytes, '\0');
    return s;
}

void AudioFixture::SetUp() {
    EngineTest::SetUp();
    SoundManager::ResetForRun();
    fs::copy_file(fs::path(GAME_SOURCE_DIR) / "content/assets/scenes/Splash.json", dir / "assets/scenes/Splash.json");
    fs::create_directories(dir / "assets/Resources");
    fs::copy_file(fs::path(GAME_SOURCE_DIR) / "content/assets/Resources/MasterAudioMixer.json",
                  dir / "assets/Resources/MasterAudioMixer.json");
    const std::pair<const char*, double> clips[] = {
        {"Gameplay_Loop", 4.0}, {"IntroScreen_LevelSelect", 4.0}, {"Jump", 0.5}, {"Tada", 1.0}, {"Health", 1.0}};
    fs::path bundleSource = dir / "sounds_src";
    fs::create_directories(bundleSource);
    // Test clips of known lengths stand in for the shipped ones, in the places where the
    // shipped game holds them: the "sounds" bundle and the resources at the table's paths.
    const fs::path shipped(GAME_ASSETS_DIR);
    auto bundle = engine::assets::AssetBundle::LoadFromFile(shipped / "StreamingAssets/sounds");
    ASSERT_TRUE(bundle) << "the shipped sounds bundle";
    for (auto [name, seconds] : clips) {
        const std::string& path = SoundPaths::Paths().at(name);
        // A renamed or dropped clip fails here, rather than letting tests pass on a name the game
        // no longer ships.
        ASSERT_TRUE(fs::exists(shipped / "Resources" / (path + ".wav"))) << name << " is not a shipped resource";
        ASSERT_TRUE(bundle->LoadAsset<engine::audio::AudioClip>(name)) << name << " is not in the shipped bundle";
        std::ofstream(bundleSource / (std::string(name) + ".wav"), std::ios::binary) << SilentWav(seconds);
        WriteResource(path + ".wav", SilentWav(seconds));
    }
    fs::create_directories(dir / "assets/StreamingAssets");
    ASSERT_TRUE(engine::assets::PackFolder(bundleSource, dir / "assets/StreamingAssets/sounds"));
    // Loaded last, since the mixer, resources and bundle must be in place before the services use
    // them.
    ASSERT_TRUE(engine::scene::SceneManager::LoadSceneNow("Splash"));
    ASSERT_NE(Brackenfold::Services::Sound(), nullptr);
}

Brackenfold::SoundManager& AudioFixture::Service() const { return *Brackenfold::Services::Sound(); }

void AudioFixture::Listen(AudioChannel& channel) {
    // The handlers keep a pointer to this fixture, so the channel must not raise events after it
    // is destroyed.
    channel.OnAudioStarted.Add([this](const std::string& clip) { events.push_back("started:" + clip); });
    channel.OnAudioComplete.Add([this](const std::string& clip) { events.push_back("complete:" + clip); });
}

double AudioFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    double t = 0;
    // The condition is tested before the first frame, so one already true gives 0. The small slack
    // keeps rounding in the summed 0.05 s steps from adding a frame.
    while (t < seconds - 1e-9 && !done()) {
        Step(1, 0.05);
        t += 0.05;
    }
    return t;
}
