#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine::audio {

class AudioSource;

// One sound the mixer started: what a listener could hear of it is `peakVolume`.
struct PlayedSound {
    std::string clip;
    std::string group;      // the output group's path, "" when ungrouped
    bool loop = false;
    float startedAt = 0;    // real seconds since start-up, when it began to sound
    float endedAt = -1;     // when it stopped or ended; -1 while it plays
    float peakVolume = 0;   // the loudest it reached the output (0..1, after groups, mute and listener)
};

// Advances every playing source once a frame (phase 5, real time) and drives the mixer
// channels when a sound device is open. Channels belong to one source from Play to
// stop or end, so a channel that ran out early is never taken by another source meanwhile.
// Sources reach the output only while an AudioListener is enabled.
class AudioSystem final : public Subsystem {
public:
    ~AudioSystem() override;
    void AfterUpdate(float dt, float unscaledDt) override;

    // Called by AudioSource.
    void Started(AudioSource& source);
    // Playing, but silent until its delay has passed.
    void Waiting(AudioSource& source);
    void Paused(AudioSource& source, bool paused);
    void Ended(AudioSource& source);
    // Called by AudioListener.
    void ListenerEnabled(bool enabled);
    bool HasListener() const { return listeners_ > 0; }
    // What reaches the output of a source now: its volume after groups and mute, 0 without a listener.
    float OutputVolume(const AudioSource& source) const;

    // While recording, every start of a sound is kept with the loudest level it reached (for
    // tools and tests that check what was heard). Off by default; switching it on clears the record.
    void SetRecording(bool on);
    const std::vector<PlayedSound>& played() const { return played_; }

private:
    int TakeChannel(AudioSource& source);
    void Sync(AudioSource& source);
    void Record(AudioSource& source);

    std::vector<Ref<AudioSource>> active_;
    std::vector<bool> channelTaken_;
    int listeners_ = 0;
    bool recording_ = false;
    std::vector<PlayedSound> played_;
};

} // namespace engine::audio
