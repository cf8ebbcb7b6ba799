#pragma once

#include <cstdint>
#include <vector>

namespace soundsynth {

constexpr int SAMPLE_RATE = 44100;

// Mono samples, nominally in [-1, 1]; written out as 16-bit PCM.
using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// One voice: an oscillator with an exponential pitch sweep and a simple envelope.
// Times are seconds, frequencies hertz; volume is a linear gain.
struct Tone {
    Wave wave = Wave::Sine;
    double start = 0.0;
    double length = 0.2;
    double freqStart = 440.0;
    double freqEnd = 440.0;
    double volume = 0.5;
    double attack = 0.005;
    double release = 0.05;
    double decay = 0.0;         // exponential fall per second after the attack (0: none)
    double vibratoHz = 0.0;     // pitch wobble
    double vibratoDepth = 0.0;  // as a fraction of the frequency
    double tremoloHz = 0.0;     // volume wobble, full depth
    double lowPassHz = 0.0;     // one-pole low-pass on this voice (0: none)
    double highPassHz = 0.0;    // one-pole high-pass on this voice (0: none)
    std::uint32_t seed = 1;     // noise seed, so every run makes the same samples
};

// A silent buffer of the given length.
Buffer MakeBuffer(double seconds);

// Mixes the tone into the buffer. With wrap set, samples past the end continue at the
// start, so a music loop's last notes ring into its first bar without a seam.
void AddTone(Buffer& buffer, const Tone& tone, bool wrap = false);

// Scales the buffer so its loudest sample is `peak`; a silent buffer is left alone.
void Normalise(Buffer& buffer, double peak);

// MIDI note number to hertz (69 = A4 = 440 Hz).
double NoteHz(int midiNote);

} // namespace soundsynth
