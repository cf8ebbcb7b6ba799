/*
 * Turns each track's repeating note pattern into one tone per sounding step and mixes them all,
 * with wrap, into a single loop buffer.
 */
#include "tools/soundsynth/Music.h"

#include <cmath>

namespace soundsynth {

Buffer RenderTune(const Tune& tune) {
    const double beatSeconds = 60.0 / tune.bpm;
    Buffer buffer = MakeBuffer(tune.beats * beatSeconds);
    std::uint32_t seed = 7;
    for (const Track& track : tune.tracks) {
        if (track.notes.empty() || track.stepBeats <= 0.0) continue;
        // The step count comes from the tune, not the pattern: 16 beats at 0.5 give 32 steps, so 8
        // notes play four times.
        const int steps = static_cast<int>(std::lround(tune.beats / track.stepBeats));
        for (int step = 0; step < steps; ++step) {
            const int note = track.notes[static_cast<std::size_t>(step) % track.notes.size()];
            if (note < 0) continue;
            Tone tone = track.voice;
            tone.start = step * track.stepBeats * beatSeconds;
            tone.length = track.stepBeats * beatSeconds * track.gate;
            tone.freqStart = tone.freqEnd = NoteHz(note);
            // Noise notes each get a different seed, so repeated hits do not sound identical.
            tone.seed = seed++;
            AddTone(buffer, tone, true);
        }
    }
    Normalise(buffer, 0.7);
    return buffer;
}

} // namespace soundsynth
