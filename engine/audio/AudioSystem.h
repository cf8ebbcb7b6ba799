#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine::audio {

class AudioSource;

// Advances every playing source once a frame (phase 5, real time) and drives the mixer
// channels when a sound device is open. Channels belong to one source from Play to
// stop or end, so a channel that ran out early is never taken by another source meanwhile.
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

private:
    int TakeChannel(AudioSource& source);
    void Sync(AudioSource& source);

    std::vector<Ref<AudioSource>> active_;
    std::vector<bool> channelTaken_;
};

} // namespace engine::audio
