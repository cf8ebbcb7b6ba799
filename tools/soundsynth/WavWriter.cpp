/*
 * Builds the complete WAV image in memory, header first and samples after, then writes it in one
 * go, so stream errors need checking only once.
 */
#include "tools/soundsynth/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace soundsynth {

namespace {

void PutU32(std::string& out, std::uint32_t v) {
    // Lowest byte first, as RIFF requires, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& buffer) {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bits = 16;
    const auto dataBytes = static_cast<std::uint32_t>(buffer.size() * sizeof(std::int16_t));
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte prefix: 44 - 8 = 36.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1); // PCM
    PutU16(out, channels);
    PutU32(out, SAMPLE_RATE);
    PutU32(out, SAMPLE_RATE * channels * bits / 8);
    PutU16(out, channels * bits / 8);
    PutU16(out, bits);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : buffer) {
        const double clipped = std::clamp(static_cast<double>(s), -1.0, 1.0);
        // Clamping first keeps the product within 16 bits; the scale is symmetric, so -1 becomes
        // -32767.
        const auto value = static_cast<std::int16_t>(std::lround(clipped * 32767.0));
        PutU16(out, static_cast<std::uint16_t>(value));
    }
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Flushing before the test brings out late write errors; a failed open also ends here as
    // false.
    return static_cast<bool>(stream.flush());
}

} // namespace soundsynth
