/*
 * Advances the active sources each frame and mirrors them onto mixer channels when a device is
 * open. Waiting lists a source, Started also records it and gives it a channel, and Ended closes
 * the record and frees the channel. A source's channel_ and played_ are indexes into channelTaken_
 * and the record, with -1 for none, so they must be reset whenever those entries are given up.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Time.h"


#include <algorithm>
#include <cmath>

namespace engine::audio {

AudioSystem::~AudioSystem() {
    // IfOpen rather than Get, so that shutting down never loads the library.
    for (size_t ch = 0; ch < channelTaken_.size(); ++ch)
        if (channelTaken_[ch])
            if (const MixerLibrary* mix = MixerLibrary::IfOpen()) mix->HaltChannel(static_cast<int>(ch));
}

void AudioSystem::AfterUpdate(float /*dt*/, float unscaledDt) {
    // Sources started meanwhile (by an end callback) wait for the next frame.
    const size_t n = active_.size();
    // Uses an index because active_ may grow during the loop, which would invalidate iterators.
    for (size_t i = 0; i < n; ++i) {
        AudioSource* s = active_[i].get();
        if (!s) continue;
        if (!s->Advance(unscaledDt)) {
            // Also reached by a source that was stopped since the last frame. Its second Ended
            // does nothing, as channel_ and played_ are already -1.
            Ended(*s);
            continue;
        }
        // Volume, mute, group levels and listeners can change without notice to the channel, so
        // its level is set again each frame.
        Sync(*s);
        if (s->played_ >= 0) {
            float& peak = played_[static_cast<size_t>(s->played_)].peakVolume;
            peak = std::max(peak, OutputVolume(*s));
        }
    }
    // Removal waits until the loop is over, so the indexes above stay valid. Paused sources remain
    // listed.
    std::erase_if(active_, [](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        return !s || s->state_ == AudioSource::State::Stopped;
    });
}

void AudioSystem::Waiting(AudioSource& source) {
    // A source listed twice would have its clock advanced twice a frame. The check matters when a
    // delay runs out, as Advance then calls Started for a source already listed.
    if (std::find(active_.begin(), active_.end(), &source) == active_.end()) active_.emplace_back(&source);
}

void AudioSystem::Started(AudioSource& source) {
    Waiting(source);
    // Recorded before the device check, so the record also fills without sound output.
    Record(source);
    // A chunk exists only once the mixer is open.
    const MixerLibrary* mix = MixerLibrary::IfOpen();
    if (AudioDevice::IsNull() || !mix || !source.clip || !source.clip->chunk()) return;
    const int ch = TakeChannel(source);
    if (ch < 0) return;
    // Set before playback, so the sound does not begin at the level left by the channel's last
    // user. An output of 0.5 gives half of MIX_MAX_VOLUME.
    mix->Volume(ch, static_cast<int>(std::lround(OutputVolume(source) * MIX_MAX_VOLUME)));
    // Loop count -1 repeats without end and 0 plays once; the last -1 sets no time limit. On
    // failure the channel is given back, while the source keeps running silently.
    if (mix->PlayChannelTimed(ch, source.clip->chunk(), source.loop ? -1 : 0, -1) < 0) {
        channelTaken_[static_cast<size_t>(ch)] = false;
        source.channel_ = -1;
    }
}

void AudioSystem::Paused(AudioSource& source, bool paused) {
    const MixerLibrary* mix = MixerLibrary::IfOpen();
    if (source.channel_ < 0 || !mix) return;
    if (paused) mix->Pause(source.channel_);
    else mix->Resume(source.channel_);
}

void AudioSystem::Ended(AudioSource& source) {
    if (source.played_ >= 0) played_[static_cast<size_t>(source.played_)].endedAt = Time::realtimeSinceStartup();
    source.played_ = -1;
    if (source.channel_ < 0) return;
    if (const MixerLibrary* mix = MixerLibrary::IfOpen()) mix->HaltChannel(source.channel_);
    channelTaken_[static_cast<size_t>(source.channel_)] = false;
    source.channel_ = -1;
}

int AudioSystem::TakeChannel(AudioSource& source) {
    if (source.channel_ >= 0) return source.channel_;
    auto it = std::find(channelTaken_.begin(), channelTaken_.end(), false);
    if (it == channelTaken_.end()) {
        // Grows from 0 to 16, then 32, 64 and so on. channelTaken_ is resized only after the mixer
        // grants the full number, so each entry stands for a real channel.
        const size_t grown = std::max<size_t>(16, channelTaken_.size() * 2);
        const MixerLibrary* mix = MixerLibrary::IfOpen();
        if (!mix || mix->AllocateChannels(static_cast<int>(grown)) < static_cast<int>(grown)) return -1;
        channelTaken_.resize(grown, false);
        it = std::find(channelTaken_.begin(), channelTaken_.end(), false);
    }
    *it = true;
    source.channel_ = static_cast<int>(it - channelTaken_.begin());
    return source.channel_;
}

void AudioSystem::Sync(AudioSource& source) {
    const MixerLibrary* mix = MixerLibrary::IfOpen();
    if (source.channel_ < 0 || !mix) return;
    mix->Volume(source.channel_, static_cast<int>(std::lround(OutputVolume(source) * MIX_MAX_VOLUME)));
}

// A count rather than a flag, so disabling one listener leaves the others in effect. It never
// drops below 0.
void AudioSystem::ListenerEnabled(bool enabled) { listeners_ = std::max(0, listeners_ + (enabled ? 1 : -1)); }

float AudioSystem::OutputVolume(const AudioSource& source) const {
    return listeners_ > 0 ? source.EffectiveVolume() : 0.f;
}

void AudioSystem::SetRecording(bool on) {
    recording_ = on;
    played_.clear();
    // Old indexes would point into the cleared record. Sounds already playing stay unrecorded
    // until they are started again.
    for (auto& r : active_)
        if (AudioSource* s = r.get()) s->played_ = -1;
}

void AudioSystem::Record(AudioSource& source) {
    if (!recording_ || !source.clip) return;
    PlayedSound p;
    p.clip = source.clip->name();
    if (source.outputAudioMixerGroup) p.group = source.outputAudioMixerGroup->path();
    p.loop = source.loop;
    p.startedAt = Time::realtimeSinceStartup();
    p.peakVolume = OutputVolume(source);
    // The size before push_back is the new entry's index, which stays valid when the vector
    // reallocates, unlike a pointer.
    source.played_ = static_cast<int>(played_.size());
    played_.push_back(std::move(p));
}

} // namespace engine::audio
