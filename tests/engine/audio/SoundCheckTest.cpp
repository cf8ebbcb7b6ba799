// WAV data is checked before the decoder sees it: damaged chunks, odd formats and sounds that
// would decode to more than the mixer should hold are refused.
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>

namespace engine::audio {
namespace {

// Low byte first, the order WAV fields use.
void Put32(std::vector<char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i)));
}
void Put16(std::vector<char>& b, uint16_t v) {
    b.push_back(static_cast<char>(v));
    b.push_back(static_cast<char>(v >> 8));
}

// dataSize is what the headers claim and dataPresent is how many sample bytes really follow, so a
// case can make the two disagree.
std::vector<char> Wav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataSize, size_t dataPresent) {
    std::vector<char> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    Put32(b, 36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    tag("data");
    Put32(b, dataSize);
    b.resize(b.size() + dataPresent, 0);
    return b;
}

struct SoundCase {
    const char* name;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t dataSize;
    size_t dataPresent;
    // Cutting happens after the whole file is built. 36 bytes keep the RIFF header (12) and the
    // fmt chunk (24) but lose the data chunk; 24 bytes end 4 bytes into the fmt fields.
    size_t cutTo;          // 0: whole
    const char* refusal;   // "" when accepted
};

// ShortClip holds 4410 two-byte frames, 0.1 s. In DecodesPastTheCap, 2,000,000 frames at 1000 Hz
// last 2000 s, which at 44100 frames of 4 bytes each comes to 352,800,000 bytes.
const SoundCase kSounds[] = {
    {"ShortClip", 1, 44100, 16, 8820, 8820, 0, ""},
    {"DataSizeLiesPastTheEnd", 1, 44100, 16, 0x7fffffff, 100, 0, ""},   // read as what is there
    // 2 MB of 8-bit mono at 1 kHz is hundreds of megabytes at 44.1 kHz stereo, 16 bits.
    {"DecodesPastTheCap", 1, 1000, 8, 2'000'000, 2'000'000, 0, "it decodes to"},
    {"NoChannels", 0, 44100, 16, 10, 10, 0, "0 channels"},
    {"OddRate", 1, 3, 16, 10, 10, 0, "sample rate 3"},
    {"OddBits", 1, 44100, 12, 10, 10, 0, "12-bit"},
    {"NoData", 1, 44100, 16, 0, 0, 36, "no format or no data"},
    {"FormatCutShort", 1, 44100, 16, 0, 0, 24, "cut short"},
};

class SoundCheck : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundCheck, RefusesWhatTheDecoderMustNotSee) {
    const SoundCase& c = GetParam();
    std::vector<char> bytes = Wav(c.channels, c.rate, c.bits, c.dataSize, c.dataPresent);
    if (c.cutTo) bytes.resize(c.cutTo);
    const std::string why = CheckSoundBytes(bytes, 44100, 4);
    // An accepted sound must give an empty reason; otherwise the expected text need only appear
    // somewhere in it.
    if (*c.refusal == 0) {
        EXPECT_EQ(why, "");
    } else {
        EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
}

// Case names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Audio, SoundCheck, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundCheck, LargeCompressedFilesAreRefused) {
    // Nothing but the "OggS" tag is real here. The same bytes cut to 1000 are accepted, so the
    // refusal comes from the size and not from the content.
    std::vector<char> ogg(9u * 1024 * 1024, 0);
    std::memcpy(ogg.data(), "OggS", 4);
    EXPECT_NE(CheckSoundBytes(ogg, 44100, 4).find("too large"), std::string::npos);
    ogg.resize(1000);
    EXPECT_EQ(CheckSoundBytes(ogg, 44100, 4), "");
}

} // namespace
} // namespace engine::audio
