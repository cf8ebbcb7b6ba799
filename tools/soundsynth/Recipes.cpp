/*
 * Builds each sound clip from fixed tone settings and hands it out by name. MakeClip looks the
 * name up in a table of functions and calls the match, so a clip is synthesised anew on each
 * request. One-shot effects give a list of tones to Render, which mixes and scales them; loops
 * fill a Tune and leave both jobs to RenderTune. The tone lists must name fields in declaration
 * order, and a field left out keeps its default from Tone, such as the 0.05 s release.
 */
#include "tools/soundsynth/Recipes.h"

#include <functional>
#include <map>
#include <string>

#include "tools/soundsynth/Music.h"

namespace soundsynth {

namespace {

// Because the mix is scaled to `peak` at the end, the volumes in a recipe only set the balance
// between its tones; doubling them all leaves the clip as loud as before. Tones are added without
// wrap, so whatever runs past `seconds` is cut off.
Buffer Render(double seconds, const std::vector<Tone>& tones, double peak = 0.8) {
    Buffer buffer = MakeBuffer(seconds);
    for (const Tone& tone : tones) AddTone(buffer, tone);
    Normalise(buffer, peak);
    return buffer;
}

// Notes of an arpeggio, one after another, each ringing on with a decay.
std::vector<Tone> Arpeggio(Wave wave, std::initializer_list<int> notes, double step, double ring,
                           double volume, double decay) {
    // Starts are `step` apart while each note lasts `ring`, so a ring longer than the step makes
    // notes overlap. With step 0.08 and ring 0.3, four notes start at 0, 0.08, 0.16 and 0.24 and
    // the last ends at 0.54, which the caller's clip length has to cover.
    std::vector<Tone> tones;
    double start = 0.0;
    for (int note : notes) {
        tones.push_back({.wave = wave, .start = start, .length = ring, .freqStart = NoteHz(note),
                         .freqEnd = NoteHz(note), .volume = volume, .decay = decay});
        start += step;
    }
    return tones;
}

// Both tones sweep by the same ratio (760/280 = 1520/560) over the same time, so the sine stays
// one octave above the square all the way up. Changing one pair alone would make them drift apart.
Buffer Jump() {
    return Render(0.22, {
        {.wave = Wave::Square, .length = 0.2, .freqStart = 280, .freqEnd = 760, .volume = 0.35, .release = 0.06},
        {.wave = Wave::Sine, .length = 0.2, .freqStart = 560, .freqEnd = 1520, .volume = 0.3, .release = 0.06},
    });
}

// The second note starts at 0.07, just as the first ends, five semitones higher. The sine doubles
// it an octave up (100 = 88 + 12) and decays faster, so the brightness fades first.
Buffer Coin() {
    return Render(0.4, {
        {.wave = Wave::Square, .length = 0.07, .freqStart = NoteHz(83), .freqEnd = NoteHz(83), .volume = 0.3, .release = 0.01},
        {.wave = Wave::Square, .start = 0.07, .length = 0.32, .freqStart = NoteHz(88), .freqEnd = NoteHz(88), .volume = 0.3, .decay = 9},
        {.wave = Wave::Sine, .start = 0.07, .length = 0.32, .freqStart = NoteHz(100), .freqEnd = NoteHz(100), .volume = 0.15, .decay = 12},
    });
}

Buffer Health() {
    return Render(0.6, Arpeggio(Wave::Triangle, {72, 76, 79, 84}, 0.08, 0.3, 0.5, 6));
}

// The square runs at half the sine's frequency throughout, but only the sine has vibrato, so the
// pitch wobbles by 6% either way above a steady bass.
Buffer Magnet() {
    return Render(0.55, {
        {.wave = Wave::Sine, .length = 0.5, .freqStart = 220, .freqEnd = 660, .volume = 0.5, .attack = 0.02,
         .release = 0.1, .vibratoHz = 14, .vibratoDepth = 0.06},
        {.wave = Wave::Square, .length = 0.5, .freqStart = 110, .freqEnd = 330, .volume = 0.12, .attack = 0.02,
         .release = 0.1, .lowPassHz = 1200},
    });
}

// Both tones start together with the same tremolo rate, so they pulse in step, about ten times in
// 0.42 s. Different rates or starts would blur the flutter.
Buffer Moth() {
    return Render(0.45, {
        {.wave = Wave::Noise, .length = 0.42, .volume = 0.7, .attack = 0.02, .release = 0.12, .tremoloHz = 24,
         .lowPassHz = 2500, .highPassHz = 500, .seed = 11},
        {.wave = Wave::Sine, .length = 0.42, .freqStart = 700, .freqEnd = 520, .volume = 0.2, .release = 0.12,
         .tremoloHz = 24},
    });
}

// Two sweeps that each triple in pitch, the second 1.5 times higher. The first ends at 0.15 and
// the second starts at 0.17, which leaves a short gap between them.
Buffer Multiplier() {
    return Render(0.4, {
        {.wave = Wave::Square, .length = 0.15, .freqStart = 400, .freqEnd = 1200, .volume = 0.3, .release = 0.03},
        {.wave = Wave::Square, .start = 0.17, .length = 0.2, .freqStart = 600, .freqEnd = 1800, .volume = 0.3, .release = 0.08},
    });
}

Buffer PowerUpSwiftail() {
    std::vector<Tone> tones = Arpeggio(Wave::Square, {67, 71, 74, 79, 83}, 0.06, 0.2, 0.18, 8);
    tones.push_back({.wave = Wave::Saw, .length = 0.55, .freqStart = 200, .freqEnd = 1600, .volume = 0.25,
                     .release = 0.15, .lowPassHz = 3000});
    return Render(0.7, tones);
}

// The closing triangle note starts at 0.45, the moment the sweep's release begins (0.6 - 0.15), so
// one takes over from the other. It ends at 0.75, exactly the clip's length; a later start would
// be cut.
Buffer PowerUpGrappo() {
    return Render(0.75, {
        {.wave = Wave::Square, .length = 0.6, .freqStart = 70, .freqEnd = 380, .volume = 0.4, .release = 0.15, .lowPassHz = 1500},
        {.wave = Wave::Noise, .length = 0.15, .volume = 0.5, .decay = 18, .lowPassHz = 900, .seed = 5},
        {.wave = Wave::Triangle, .start = 0.45, .length = 0.3, .freqStart = NoteHz(55), .freqEnd = NoteHz(55), .volume = 0.4, .decay = 5},
    });
}

Buffer PowerUpSkywynt() {
    return Render(0.85, {
        {.wave = Wave::Sine, .length = 0.8, .freqStart = 400, .freqEnd = 2000, .volume = 0.45, .attack = 0.05,
         .release = 0.25, .vibratoHz = 7, .vibratoDepth = 0.03},
        {.wave = Wave::Noise, .length = 0.8, .volume = 0.25, .attack = 0.2, .release = 0.4, .lowPassHz = 6000,
         .highPassHz = 2500, .seed = 21},
    });
}

// The added triangle starts at 0.21 together with the fourth arpeggio note (3 * 0.07) and lies
// seven semitones above it. If the arpeggio's step changes, this start has to follow.
Buffer RareAmulet() {
    std::vector<Tone> tones = Arpeggio(Wave::Sine, {84, 88, 91, 96}, 0.07, 0.7, 0.4, 4);
    tones.push_back({.wave = Wave::Triangle, .start = 0.21, .length = 0.7, .freqStart = NoteHz(103),
                     .freqEnd = NoteHz(103), .volume = 0.12, .decay = 5, .tremoloHz = 18});
    return Render(1.0, tones);
}

// All four notes start at once, so their tremolos share a phase and the chord swells as one.
Buffer ShieldSound() {
    std::vector<Tone> tones;
    for (int note : {60, 64, 67, 72})
        tones.push_back({.wave = Wave::Triangle, .length = 0.65, .freqStart = NoteHz(note), .freqEnd = NoteHz(note),
                         .volume = 0.25, .attack = 0.15, .release = 0.3, .tremoloHz = 9});
    return Render(0.7, tones);
}

Buffer Splat() {
    return Render(0.3, {
        {.wave = Wave::Noise, .length = 0.25, .volume = 0.8, .attack = 0.002, .decay = 14, .lowPassHz = 1800, .seed = 3},
        {.wave = Wave::Sine, .length = 0.2, .freqStart = 320, .freqEnd = 70, .volume = 0.5, .release = 0.05},
    });
}

// Ring equals step here, so the three lead-in notes do not overlap, and the chord enters at 0.27 =
// 3 * 0.09, right after the last. The chord ends at 0.97, inside the 1.0 s clip.
Buffer Tada() {
    std::vector<Tone> tones = Arpeggio(Wave::Square, {67, 72, 76}, 0.09, 0.09, 0.2, 0);
    for (int note : {72, 76, 79, 84})
        tones.push_back({.wave = Wave::Triangle, .start = 0.27, .length = 0.7, .freqStart = NoteHz(note),
                         .freqEnd = NoteHz(note), .volume = 0.3, .release = 0.35, .vibratoHz = 6, .vibratoDepth = 0.004});
    return Render(1.0, tones);
}

// Attack and release are set short because the tones are: with the default 0.05 s release, the
// 0.02 s square could never rise above 0.02 / 0.05 = 0.4 of its volume.
Buffer Click() {
    return Render(0.08, {
        {.wave = Wave::Sine, .length = 0.05, .freqStart = 1400, .freqEnd = 900, .volume = 0.6, .attack = 0.001, .release = 0.03},
        {.wave = Wave::Square, .length = 0.02, .freqStart = 2200, .freqEnd = 2200, .volume = 0.1, .attack = 0.001, .release = 0.01},
    });
}

// The two noise layers use different seeds; with the same one they would be built from the same
// random sequence instead of sounding like separate sources.
Buffer StinkSpray() {
    return Render(0.65, {
        {.wave = Wave::Noise, .length = 0.6, .volume = 0.8, .attack = 0.05, .release = 0.3, .lowPassHz = 7000,
         .highPassHz = 2000, .seed = 17},
        {.wave = Wave::Noise, .start = 0.1, .length = 0.3, .volume = 0.3, .release = 0.2, .tremoloHz = 12,
         .lowPassHz = 900, .seed = 19},
    });
}

Buffer Thud() {
    return Render(0.25, {
        {.wave = Wave::Sine, .length = 0.22, .freqStart = 130, .freqEnd = 45, .volume = 0.8, .attack = 0.002, .decay = 10},
        {.wave = Wave::Noise, .length = 0.08, .volume = 0.5, .attack = 0.001, .decay = 40, .lowPassHz = 600, .seed = 9},
    });
}

Buffer DestructBrick() {
    // In the loop below, piece i starts at 0.12 + 0.07 * i, and each is quieter and duller than
    // the one before: the first has volume 0.35 and a 2500 Hz low-pass, the fifth 0.15 and 1300
    // Hz. The last ends at 0.45, within the 0.6 s clip. More pieces would soon bring the volume to
    // zero.
    std::vector<Tone> tones = {
        {.wave = Wave::Noise, .length = 0.35, .volume = 0.8, .attack = 0.002, .decay = 10, .lowPassHz = 1500, .seed = 31},
        {.wave = Wave::Sine, .length = 0.15, .freqStart = 160, .freqEnd = 60, .volume = 0.5, .decay = 15},
    };
    // Falling pieces: short, darker bursts after the hit.
    for (int i = 0; i < 5; ++i)
        tones.push_back({.wave = Wave::Noise, .start = 0.12 + 0.07 * i, .length = 0.05, .volume = 0.35 - 0.05 * i,
                         .attack = 0.001, .decay = 50, .lowPassHz = 2500.0 - 300.0 * i,
                         .seed = static_cast<std::uint32_t>(41 + i)});
    return Render(0.6, tones);
}

// Decay grows with frequency, so high partials die first: 523 Hz falls at about 4.7 per second,
// 2979 Hz at about 7.7. Each partial also sags by 2% in pitch.
Buffer DestructMetal() {
    std::vector<Tone> tones = {
        {.wave = Wave::Noise, .length = 0.06, .volume = 0.6, .attack = 0.001, .decay = 60, .highPassHz = 1500, .seed = 51},
    };
    // Inharmonic partials give the clang.
    for (double hz : {523.0, 1307.0, 2011.0, 2979.0})
        tones.push_back({.wave = Wave::Sine, .length = 0.85, .freqStart = hz, .freqEnd = hz * 0.98,
                         .volume = 0.25, .attack = 0.001, .decay = 4 + hz / 800});
    return Render(0.9, tones);
}

// The menu loop: calm, 100 bpm, I-V-vi-IV in C over four bars.
Buffer MenuLoop() {
    // Each pattern below spans the whole loop once: notes times stepBeats is 16 for all three
    // tracks (4 * 4, 16 * 1, 32 * 0.5). Adding or dropping a note would shift the harmony against
    // the other tracks.
    Tune tune;
    tune.bpm = 100;
    tune.beats = 16;
    tune.tracks.push_back({.notes = {36, 43, 45, 41}, .stepBeats = 4, .gate = 0.95,
                           .voice = {.wave = Wave::Triangle, .volume = 0.5, .attack = 0.02, .release = 0.3}});
    tune.tracks.push_back({.notes = {60, 64, 67, 64, 59, 62, 67, 62, 57, 60, 64, 60, 53, 57, 60, 57},
                           .stepBeats = 1, .gate = 0.8,
                           .voice = {.wave = Wave::Sine, .volume = 0.25, .attack = 0.01, .release = 0.2, .decay = 2}});
    // A rest leaves its step silent; it does not hold the previous note, which has already ended
    // after 0.9 of its own step.
    tune.tracks.push_back({.notes = {76, -1, 79, 76, 74, -1, 71, -1, 72, -1, 76, 72, 69, -1, 72, -1,
                                     76, -1, 79, 81, 79, -1, 74, -1, 72, -1, 69, 72, 77, -1, 76, -1},
                           .stepBeats = 0.5, .gate = 0.9,
                           .voice = {.wave = Wave::Triangle, .volume = 0.3, .attack = 0.01, .release = 0.08,
                                     .vibratoHz = 5, .vibratoDepth = 0.003}});
    return RenderTune(tune);
}

// The level loop: bouncy, 132 bpm, same progression with a running bass and a drum pulse.
Buffer LevelLoop() {
    Tune tune;
    tune.bpm = 132;
    tune.beats = 16;
    // Each pair is a note and its octave, two pairs to a bar. The 0.6 gate at 132 bpm sounds each
    // for about 0.27 s of a 0.45 s beat, which keeps the bass detached.
    tune.tracks.push_back({.notes = {36, 48, 36, 48, 43, 55, 43, 55, 45, 57, 45, 57, 41, 53, 41, 53},
                           .stepBeats = 1, .gate = 0.6,
                           .voice = {.wave = Wave::Square, .volume = 0.22, .release = 0.05, .lowPassHz = 900}});
    tune.tracks.push_back({.notes = {72, 76, 79, 76, 79, 83, 79, 74, 76, 72, 69, 72, 77, 76, 74, 72,
                                     72, 76, 79, 84, 83, 79, 74, 71, 72, 76, 72, 69, 65, 69, 72, 74},
                           .stepBeats = 0.5, .gate = 0.7,
                           .voice = {.wave = Wave::Square, .volume = 0.12, .release = 0.04, .lowPassHz = 3500}});
    // Drums: unpitched voices whose note only marks a hit.
    tune.tracks.push_back({.notes = {1, -1, 1, -1}, .stepBeats = 0.5, .gate = 0.25,
                           .voice = {.wave = Wave::Noise, .volume = 0.25, .attack = 0.001, .decay = 40,
                                     .highPassHz = 4000}});
    tune.tracks.push_back({.notes = {1, -1, -1, -1, -1, -1, -1, -1}, .stepBeats = 0.25, .gate = 0.9,
                           .voice = {.wave = Wave::Sine, .freqStart = 60, .freqEnd = 60, .volume = 0.5,
                                     .attack = 0.001, .decay = 25}});
    return RenderTune(tune);
}

// A short jingle loop for the interface, two bars.
Buffer InterfaceJingle() {
    // Eight beats at 100 bpm last 4.8 s; both patterns fill them exactly once (2 * 4 and 16 *
    // 0.5).
    Tune tune;
    tune.bpm = 100;
    tune.beats = 8;
    tune.tracks.push_back({.notes = {48, 43}, .stepBeats = 4, .gate = 0.95,
                           .voice = {.wave = Wave::Triangle, .volume = 0.4, .attack = 0.02, .release = 0.3}});
    tune.tracks.push_back({.notes = {72, 74, 76, 79, 76, 74, 72, -1, 71, 72, 74, 67, 71, 74, 72, -1},
                           .stepBeats = 0.5, .gate = 0.8,
                           .voice = {.wave = Wave::Sine, .volume = 0.3, .attack = 0.01, .release = 0.08}});
    return RenderTune(tune);
}

} // namespace

std::optional<Buffer> MakeClip(std::string_view name) {
    // Built once, on the first call. The keys are the exact, case-sensitive names callers ask for
    // and often differ from the function names. std::less<> allows a lookup by string_view without
    // making a std::string.
    static const std::map<std::string, std::function<Buffer()>, std::less<>> recipes = {
        {"Gameplay_Loop", LevelLoop},
        {"Grapplo_destruct_brick", DestructBrick},
        {"Grapplo_destruct_metal", DestructMetal},
        {"Health", Health},
        {"IntroScreen_LevelSelect", MenuLoop},
        {"Jump", Jump},
        {"Magnet_v1", Magnet},
        {"Moth", Moth},
        {"Multiplier", Multiplier},
        {"OrbCollect_3", Coin},
        {"Power_UP_Swiftail", PowerUpSwiftail},
        {"Power_UP_Grappo", PowerUpGrappo},
        {"Power_UP_Skywynt", PowerUpSkywynt},
        {"RareAmulet_Pickup", RareAmulet},
        {"Shield", ShieldSound},
        {"Splats_alt", Splat},
        {"Tada", Tada},
        {"UI_Interface", Click},
        {"stink_spray", StinkSpray},
        {"thud", Thud},
        {"ui_music", InterfaceJingle},
    };
    const auto it = recipes.find(name);
    if (it == recipes.end()) return std::nullopt;
    return it->second();
}

} // namespace soundsynth
