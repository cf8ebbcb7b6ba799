#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine::audio {

class AudioClip;
class AudioMixerGroup;

// Plays one clip at a time. Playback time runs on real (unscaled) time, advanced by the
// AudioSystem once a frame (phase 5), and is the same with or without a sound device.
// A non-looping clip stops itself at its length. Disabling the source stops it.
class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.f;   // 0..1
    bool loop = false;
    bool mute = false;    // still plays (time advances), silently
    float pitch = 1.f;    // kept for callers; the mixer plays every clip at its own speed
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // Starts the clip: from the beginning when it was playing or paused, else from time()
    // (0 unless set while stopped). Nothing without a clip.
    void Play();
    // Play after `delay` real seconds; isPlaying is true while it waits.
    void PlayDelayed(float delay);
    // Stops and rewinds.
    void Stop();
    // Holds the position; UnPause resumes from there. Nothing unless playing.
    void Pause();
    void UnPause();
    // True while the clip plays (not paused, not stopped, not ended).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    float time() const { return time_; }
    // Moves the position (clamped to the clip); the sound device keeps its own position.
    void set_time(float seconds);
    // What reaches the output: volume times the group product; 0 when muted.
    float EffectiveVolume() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };
    // Called by AudioSystem with real seconds; false once the source no longer needs ticks.
    bool Advance(float unscaledDt);

    State state_ = State::Stopped;
    float time_ = 0.f;
    float delay_ = 0.f;  // real seconds left before the clip sounds
    int channel_ = -1;  // mixer channel while sounding on a real output
    int played_ = -1;   // its entry in the AudioSystem's record while recording
};

void RegisterAudioSource();

} // namespace engine::audio
