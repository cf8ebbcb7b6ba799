/*
 * Checks the clips the soundsynth tool writes and the bundle the game ships them in. One shared
 * run supplies the WAV files, and a second is made only to compare bytes. ReadWav walks each
 * file's chunks itself and then has SDL load the same file, so a clip is valid only if both
 * readings agree. The bundle test works on the packed assets instead and decodes the clips through
 * the engine.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "audio/Sounds.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "support/EngineTest.h"
#include "tools/ToolRun.h"

namespace {

// The music channel overlaps two loops for this long when it switches between them.
constexpr double MUSIC_CROSS_FADE_SECONDS = 1.25;

// Only valid says whether the file passed; the other fields may be filled in even when it is
// false.
struct WavInfo {
    bool valid = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0.0;
};

// Reads four bytes, lowest first, whatever the machine's own order: 44 AC 00 00 in hex gives
// 0xAC44, or 44100. The unsigned cast stops bytes above 7F from spreading their sign. The caller
// makes sure that at + 3 is inside the string.
std::uint32_t U32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint16_t U16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

// Reads a PCM WAV header by its chunks and cross-checks the length with SDL's own loader.
WavInfo ReadWav(const std::filesystem::path& file) {
    WavInfo info;
    const std::string bytes = tooltest::ReadAll(file);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return info;
    // The RIFF size leaves out its own eight-byte header, so a cut-off file or trailing bytes fail
    // here.
    if (U32(bytes, 4) + 8 != bytes.size()) return info;
    std::size_t at = 12;
    std::uint32_t dataBytes = 0;
    bool haveFormat = false;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        if (at + 8 + size > bytes.size()) return info;
        // Offsets count from the chunk's start, with eight bytes of id and size before the body.
        // Format 1 is plain PCM; with another format haveFormat stays false and the file is turned
        // down below.
        if (id == "fmt " && size >= 16 && U16(bytes, at + 8) == 1) {
            info.channels = U16(bytes, at + 10);
            info.rate = static_cast<int>(U32(bytes, at + 12));
            info.bits = U16(bytes, at + 22);
            haveFormat = true;
        } else if (id == "data") {
            dataBytes = size;
        }
        // Chunks start on even offsets, so an odd body has a padding byte: a size of 5 moves on by
        // 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || info.channels < 1 || info.rate <= 0 || info.bits != 16) return info;
    // Two bytes for each 16-bit sample: 44100 data bytes in mono at 22050 Hz last one second.
    // Worked out after the loop, so the order of the chunks doesn't matter.
    info.seconds = static_cast<double>(dataBytes) / (info.rate * info.channels * 2);

    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &spec, &samples, &length) == nullptr) return info;
    SDL_FreeWAV(samples);
    info.valid = length == dataBytes && spec.freq == info.rate && spec.channels == info.channels;
    return info;
}

class SoundSynthTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runs = std::make_unique<tooltest::ToolRuns>(
            "soundsynth", [](const std::string& out) { return std::vector<std::string>{"--out", out}; });
    }
    static void TearDownTestSuite() { runs.reset(); }
    static const std::filesystem::path& Out() { return runs->first.Path(); }
    static inline std::unique_ptr<tooltest::ToolRuns> runs;
};

TEST_F(SoundSynthTest, TwoRunsWriteTheSameBytes) {
    ASSERT_EQ(runs->firstCode, 0);
    ASSERT_EQ(runs->RunSecond(), 0);
    tooltest::ExpectSameTrees(runs->first.Path(), runs->second.Path());
}

TEST_F(SoundSynthTest, EverySoundNameHasAPlayableClip) {
    ASSERT_EQ(runs->firstCode, 0);
    std::uintmax_t total = 0;
    for (std::string_view name : Sounds::ALL) {
        const auto file = Out() / (std::string(name) + ".wav");
        ASSERT_TRUE(std::filesystem::exists(file)) << name;
        total += std::filesystem::file_size(file);
        const WavInfo info = ReadWav(file);
        EXPECT_TRUE(info.valid) << name;
        EXPECT_GT(info.seconds, 0.02) << name;
    }
    // The limit is on all the WAV files together, 4194304 bytes.
    EXPECT_LT(total, 4u * 1024 * 1024) << "the sounds bundle should stay small";
}

TEST_F(SoundSynthTest, MusicLoopsOutlastTheCrossFade) {
    ASSERT_EQ(runs->firstCode, 0);
    for (std::string_view loop : {Sounds::Gameplay_Loop, Sounds::IntroScreen_LevelSelect}) {
        const WavInfo info = ReadWav(Out() / (std::string(loop) + ".wav"));
        ASSERT_TRUE(info.valid) << loop;
        // A loop shorter than the overlap would reach its end before the switch to the other one
        // was done.
        EXPECT_GT(info.seconds, MUSIC_CROSS_FADE_SECONDS) << loop;
    }
}

// The build packs the clips into the shipped "sounds" bundle, one entry per name, and the
// engine decodes every one of them from there.
class SoundsBundle : public testsupport::EngineTest {};

TEST_F(SoundsBundle, ShipsEveryClipAndNothingElse) {
    auto bundle = engine::assets::AssetBundle::LoadFromFile(std::string(GAME_ASSETS_DIR) + "/StreamingAssets/sounds");
    ASSERT_TRUE(bundle);
    std::vector<std::string> expected;
    for (std::string_view name : Sounds::ALL) expected.push_back(std::string(name) + ".wav");
    // Both lists are sorted because the bundle's order isn't part of the check. They stay vectors,
    // so a clip stored twice would still show as a difference.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> stored = bundle->AssetNames();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);

    for (std::string_view name : Sounds::ALL) {
        // Clips are asked for by bare name here, although the bundle lists them with their .wav
        // extension.
        const auto clip = bundle->LoadAsset<engine::audio::AudioClip>(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
    }
    for (std::string_view loop : {Sounds::Gameplay_Loop, Sounds::IntroScreen_LevelSelect})
        EXPECT_GT(bundle->LoadAsset<engine::audio::AudioClip>(loop)->length(), MUSIC_CROSS_FADE_SECONDS) << loop;
}

} // namespace
