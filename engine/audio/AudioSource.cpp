/*
 * Keeps a source's play state and clock, and reports changes to the AudioSystem, which handles the
 * audible side. Play and PlayDelayed put the source on the system's active list; the system then
 * calls Advance each frame until it returns false. The state lives here, so it changes the same
 * way when no system can be reached.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/Type.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {
namespace {
// Null without a current world, so callers test it and a source can still be stopped or destroyed
// then.
AudioSystem* System() { return World::HasCurrent() ? &World::Current().GetSubsystem<AudioSystem>() : nullptr; }
} // namespace

AudioSource::~AudioSource() = default;

void AudioSource::Play() { PlayDelayed(0.f); }

void AudioSource::PlayDelayed(float delay) {
    if (!clip) return;
    // A restart first ends the old run, which closes its record and frees its channel, and then
    // rewinds. From Stopped, time_ is left alone, so a position set beforehand is used.
    if (state_ != State::Stopped) {
        if (auto* s = System()) s->Ended(*this);
        time_ = 0.f;
    }
    state_ = State::Playing;
    delay_ = std::isnan(delay) ? 0.f : std::max(0.f, delay);
    if (delay_ > 0.f) {
        if (auto* s = System()) s->Waiting(*this);
        return;
    }
    if (auto* s = System()) s->Started(*this);
}

void AudioSource::Stop() {
    // OnDisable and OnDestroy both end up here, so a source that is already stopped must not
    // report its end again.
    if (state_ != State::Stopped)
        if (auto* s = System()) s->Ended(*this);
    state_ = State::Stopped;
    time_ = 0.f;
    delay_ = 0.f;
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (auto* s = System()) s->Paused(*this, true);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (auto* s = System()) s->Paused(*this, false);
}

void AudioSource::set_time(float seconds) {
    // Without a clip the length is 0, which forces the position to 0.
    const float length = clip ? clip->length() : 0.f;
    time_ = std::clamp(std::isnan(seconds) ? 0.f : seconds, 0.f, length);
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.f;
    // Only the source's own volume is clamped; a group above 0 dB can lift the result past 1.
    float v = std::clamp(volume, 0.f, 1.f);
    if (outputAudioMixerGroup) v *= outputAudioMixerGroup->EffectiveVolume();
    return v;
}

bool AudioSource::Advance(float unscaledDt) {
    if (state_ == State::Stopped || !clip) {
        state_ = State::Stopped;
        return false;
    }
    // Returning before the delay is touched freezes the countdown as well as the position.
    if (state_ == State::Paused) return true;
    if (delay_ > 0.f) {
        delay_ -= unscaledDt;
        if (delay_ > 0.f) return true;
        // The part of the frame beyond the delay goes to the clip: with 0.02 s left and a 0.05 s
        // frame, delay_ becomes -0.03 and the clip advances 0.03 s.
        unscaledDt = -delay_;
        delay_ = 0.f;
        if (auto* s = System()) s->Started(*this);
    }
    time_ += unscaledDt;
    const float length = clip->length();
    if (time_ < length) return true;
    // fmod handles a frame that spans several loops: 4.5 s in a 2 s clip becomes 0.5 s. The length
    // test avoids fmod by zero, which gives NaN.
    if (loop && length > 0.f) {
        time_ = std::fmod(time_, length);
        return true;
    }
    // The system is not told here; the false result makes AfterUpdate call Ended.
    state_ = State::Stopped;
    time_ = 0.f;
    return false;
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void RegisterAudioSource() {
    reflect::Type<AudioSource>("AudioSource")
        .Base<Behaviour>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("pitch", &AudioSource::pitch)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

} // namespace engine::audio
