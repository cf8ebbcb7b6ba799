#pragma once

#include <filesystem>

#include "tools/soundsynth/Synth.h"

namespace soundsynth {

// Writes the buffer as a canonical 44-byte-header RIFF/WAVE file: PCM, mono, 16-bit,
// SAMPLE_RATE. Samples are clipped to [-1, 1]. Returns false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Buffer& buffer);

} // namespace soundsynth
