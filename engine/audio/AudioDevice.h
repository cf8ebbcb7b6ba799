#pragma once

namespace engine::audio {

// The process's one SDL_mixer output, opened on first use (decoding a clip or playing one).
// With the null output (headless runs, or no sound device) the mixer runs on SDL's dummy
// driver: clips still decode and have their length, but nothing is sent to a channel.
// Playback time never depends on the device; sources keep their own clock. Main thread only.
class AudioDevice final {
public:
    // Call before the first clip loads; App calls it for headless runs.
    static void UseNullOutput(bool on);
    // Opens the mixer if needed; false when even the dummy driver failed (clips then fail).
    static bool Ensure();
    // True when sound goes nowhere (asked for, dummy driver in use, or no device).
    static bool IsNull();
    // The opened format, for clip lengths.
    static int Frequency();
    static int Channels();
    static int BytesPerSample();
};

} // namespace engine::audio
