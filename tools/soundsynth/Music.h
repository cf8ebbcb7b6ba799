#pragma once

#include <vector>

#include "tools/soundsynth/Synth.h"

namespace soundsynth {

// A looped tune: tracks of MIDI notes on a step grid (-1 = rest). Each track repeats
// to fill the loop; notes near the end ring on into the start, so the loop has no seam.
struct Track {
    std::vector<int> notes;
    double stepBeats = 0.5;
    double gate = 0.9;  // fraction of a step a note sounds
    Tone voice;         // wave, volume and envelope; start, length and pitch are set per note
};

struct Tune {
    double bpm = 120.0;
    int beats = 16;
    std::vector<Track> tracks;
};

// The loop's length is exactly `beats` at `bpm`.
Buffer RenderTune(const Tune& tune);

} // namespace soundsynth
