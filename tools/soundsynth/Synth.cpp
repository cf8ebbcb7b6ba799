/*
 * Synthesises tones sample by sample and mixes them into a float buffer. For each sample AddTone
 * advances the phase, takes a value from the oscillator, filters it, and applies volume and
 * envelope before adding it. Mixing can push sums beyond [-1, 1], so Normalise belongs after the
 * last tone.
 */
#include "tools/soundsynth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth {

namespace {

// xorshift32: a tiny generator whose sequence is fixed by its seed on every platform.
class NoiseSource {
public:
    // Zero is replaced because xorshift maps zero to itself and would give a constant output
    // forever.
    explicit NoiseSource(std::uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<double>(_state) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t _state;
};

double Oscillator(Wave wave, double phase, NoiseSource& noise) {
    // Phase counts cycles, so only its fraction matters: a triangle is -1 at 0, 0 at 0.25 and 1 at
    // 0.5.
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(2.0 * std::numbers::pi * p);
    case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
    case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Saw: return 2.0 * p - 1.0;
    case Wave::Noise: return noise.Next();
    }
    return 0.0;
}

// The stages multiply, so a tone shorter than attack plus release gets both ramps at once and
// never reaches full gain.
double Envelope(const Tone& tone, double t) {
    double gain = 1.0;
    if (tone.attack > 0.0 && t < tone.attack) gain = t / tone.attack;
    const double untilEnd = tone.length - t;
    if (tone.release > 0.0 && untilEnd < tone.release) gain *= std::max(0.0, untilEnd / tone.release);
    if (tone.decay > 0.0 && t > tone.attack) gain *= std::exp(-tone.decay * (t - tone.attack));
    if (tone.tremoloHz > 0.0) gain *= 0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * tone.tremoloHz * t);
    return gain;
}

// Coefficient of a one-pole filter with the given corner frequency.
double OnePole(double hz) {
    // The result lies between 0 and 1 for a positive corner: 1200 Hz gives about 0.16, the share
    // of the gap to the input closed per sample.
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / SAMPLE_RATE);
}

} // namespace

Buffer MakeBuffer(double seconds) {
    return Buffer(static_cast<std::size_t>(std::lround(seconds * SAMPLE_RATE)), 0.0f);
}

void AddTone(Buffer& buffer, const Tone& tone, bool wrap) {
    if (buffer.empty() || tone.length <= 0.0) return;
    NoiseSource noise(tone.seed);
    const long first = std::lround(tone.start * SAMPLE_RATE);
    const long count = std::lround(tone.length * SAMPLE_RATE);
    // The floor of 1 Hz keeps the logarithm and the division away from zero.
    const double sweep = std::log(std::max(tone.freqEnd, 1.0) / std::max(tone.freqStart, 1.0));
    const double lowA = tone.lowPassHz > 0.0 ? OnePole(tone.lowPassHz) : 1.0;
    const double highA = tone.highPassHz > 0.0 ? OnePole(tone.highPassHz) : 0.0;
    double phase = 0.0;
    double low = 0.0;
    double highBase = 0.0;
    const long size = static_cast<long>(buffer.size());
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double freq = tone.freqStart * std::exp(sweep * (t / tone.length));
        if (tone.vibratoHz > 0.0)
            freq *= 1.0 + tone.vibratoDepth * std::sin(2.0 * std::numbers::pi * tone.vibratoHz * t);
        // Phase is accumulated rather than computed from time, so the wave stays continuous while
        // sweep and vibrato change the frequency.
        phase += freq / SAMPLE_RATE;
        double sample = Oscillator(tone.wave, phase, noise);
        // With no low-pass lowA is 1, so the sample passes through unchanged.
        low += lowA * (sample - low);
        sample = low;
        if (highA > 0.0) {
            // The high-pass tracks the slow part of the signal and subtracts it.
            highBase += highA * (sample - highBase);
            sample -= highBase;
        }
        long index = first + i;
        if (index >= size) {
            if (!wrap) break;
            // The modulo also handles a tone longer than the buffer, which laps it and adds to
            // itself.
            index %= size;
        }
        buffer[static_cast<std::size_t>(index)] += static_cast<float>(sample * tone.volume * Envelope(tone, t));
    }
}

void Normalise(Buffer& buffer, double peak) {
    float loudest = 0.0f;
    for (float s : buffer) loudest = std::max(loudest, std::fabs(s));
    // Silence would otherwise mean dividing by zero.
    if (loudest <= 0.0f) return;
    const float scale = static_cast<float>(peak) / loudest;
    for (float& s : buffer) s *= scale;
}

double NoteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

} // namespace soundsynth
