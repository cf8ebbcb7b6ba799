/*
 * Turns play requests into sounds on a pool of sources and follows them until they end. A play
 * finds its clip by name or bundle, takes a source from GetNextAvailableAudioSource and goes
 * through PlayAudio, which fills the source's record and starts the coroutine
 * WaitTillUnPausedForComplete. That timer raises the events and, at its end, lets UpdateAudioQueue
 * start the next waiting record. Code that cuts a play short must therefore go through EndTimer,
 * or the queue stays blocked. Fades run beside this as tweens keyed by source, and PlayAudio
 * cancels them before it reuses a source.
 */
#include "audio/AudioChannel.h"

#include "audio/SoundPaths.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/GameResources.h"
#include "framework/GameService.h"
#include "framework/GameState.h"

#include <algorithm>

using engine::audio::AudioClip;
using engine::audio::AudioSource;

namespace {
bool HoldsClip(const AudioSource* s) { return s && s->clip; }
std::string ClipNameOf(const AudioSource& s) { return s.clip ? s.clip->name() : std::string(); }
} // namespace

// ---------------------------------------------------------------- set-up

void AudioChannel::Setup(std::shared_ptr<engine::audio::AudioMixerGroup> group, std::string volumeKey) {
    // Group and key must be in place first: CreateSource routes each new source to _audioMixer,
    // and the volume read below needs the key.
    _audioMixer = std::move(group);
    _exposedVolumeKey = std::move(volumeKey);
    GenerateAudioSources();
    float db = 0;
    // The inverse of SetVolume's mapping: a parameter at -20 dB gives -20 / 80 + 1 = 0.75. If the
    // read fails, _lastVolume keeps its default of 1.
    if (_audioMixer && _audioMixer->audioMixer().GetFloat(_exposedVolumeKey, db)) _lastVolume = db / 80.f + 1.f;
}

void AudioChannel::GenerateAudioSources() {
    _audioSources.clear();
    for (int i = 0; i < AmountOfSources; ++i) _audioSources.emplace_back(CreateSource(i + 1));
}

// The source sits on a child object of the channel and takes over the current mute state, so a
// replacement made while muted stays silent.
AudioSource* AudioChannel::CreateSource(int number) {
    auto* go = engine::GameObject::Create("AudioSource" + std::to_string(number), &gameObject());
    auto* source = go->AddComponent<AudioSource>();
    source->outputAudioMixerGroup = _audioMixer;
    source->mute = _muted;
    return source;
}

// ---------------------------------------------------------------- source choice

AudioSource* AudioChannel::GetNextAvailableAudioSource() {
    // The pool is empty until Setup has run; Play turns this null into a null record.
    if (_audioSources.empty()) return nullptr;
    // A single source is handed out even while it is sounding; the new play replaces what it
    // holds.
    if (AmountOfSources == 1) return _audioSources.front().get();
    AudioSource* best = nullptr;
    float bestProgress = 0.f;
    for (size_t i = 0; i < _audioSources.size(); ++i) {
        AudioSource* s = _audioSources[i].get();
        // The source's object has been destroyed. Its slot is refilled under the same number, and
        // the new idle source is used at once.
        if (!s) {
            s = CreateSource(static_cast<int>(i) + 1);
            _audioSources[i] = s;
            return s;
        }
        if (!s->clip) return s;
        // A silent source counts as free only at normal time scale. At any other scale it may just
        // be paused, and taking it would lose the sound that is to resume.
        if (engine::Time::timeScale() == 1.f && !s->isPlaying()) return s;
        const float length = s->clip->length();
        const float progress = length > 0 ? s->time() / length : 0.f;
        // With no free source, the non-looping one furthest through its clip is cut off: 9 s into
        // 10 s (0.9) goes before 2 s into 4 s (0.5). Loops are passed over; if only loops or clips
        // at position 0 are left, the first source is used.
        if (!s->loop && progress > bestProgress) {
            best = s;
            bestProgress = progress;
        }
    }
    return best ? best : _audioSources.front().get();
}

// ---------------------------------------------------------------- plays

AudioChannel::VO AudioChannel::Play(const std::string& clip, float volume, bool loop, float delay, float pitch,
                                    OnStart onStart) {
    // The key is looked up for a resource path. An unknown key returns null before a source is
    // chosen, so it disturbs no running sound.
    auto it = SoundPaths::Paths().find(clip);
    if (it == SoundPaths::Paths().end()) {
        Log("NO AUDIO CLIP CALLED " + clip + " FOUND!", 2);
        return nullptr;
    }
    VO vo = Play(engine::assets::Resources::Load<AudioClip>(it->second), volume, loop, delay, pitch, std::move(onStart));
    if (vo) vo->ClipName = clip;
    return vo;
}

void AudioChannel::PlayFromAssetBundle(const std::string& clip, const std::string& assetBundle,
                                       const std::string& variant, float volume, bool loop, float delay, float pitch,
                                       OnStart onStart, std::function<void(VO)> callback) {
    RequestFromBundle(clip, assetBundle, variant, volume, loop, delay, pitch, std::move(onStart), std::move(callback),
                      false);
}

void AudioChannel::RequestFromBundle(const std::string& clip, const std::string& assetBundle,
                                     const std::string& variant, float volume, bool loop, float delay, float pitch,
                                     OnStart onStart, std::function<void(VO)> callback, bool fromQueue) {
    // Set before the request because LoadAsync may call back inside the call, and the play started
    // there clears the flag again.
    _loadingAudioClip = true;
    // Shared by the callback and GiveUpUndeliveredClip, both of which can outlive this call.
    auto delivered = std::make_shared<bool>(false);
    auto* resources = GameService::Resources();
    if (resources) {
        // A Ref and not a bare pointer: if the channel is destroyed before the callback runs,
        // get() gives null there and the clip is dropped.
        engine::Ref<AudioChannel> self(this);
        resources->LoadAsync<AudioClip>(
            assetBundle, clip, variant,
            [self, delivered, clip, assetBundle, volume, loop, delay, pitch, onStart = std::move(onStart),
             callback = std::move(callback)](ClipPtr loaded) mutable {
                AudioChannel* channel = self.get();
                if (!channel || !loaded) return;  // a missing asset counts as never delivered
                *delivered = true;
                engine::Log::Info("Playing Audio after loaded from asset bundle :: " + clip + " " + assetBundle);
                VO vo = channel->Play(std::move(loaded), volume, loop, delay, pitch, std::move(onStart));
                if (vo) vo->ClipName = clip;
                if (callback) callback(vo);
            });
    }
    // Skipped when the callback has already run inside LoadAsync. Without a resource service, this
    // coroutine is what clears _loadingAudioClip again.
    if (!*delivered) StartCoroutine(GiveUpUndeliveredClip(delivered, fromQueue));
}

// A bundle request that has not delivered by the next frame never will (the resource service
// calls back at once or not at all): the channel stops waiting for it, so its queue goes on.
engine::Coroutine AudioChannel::GiveUpUndeliveredClip(std::shared_ptr<bool> delivered, bool fromQueue) {
    co_await engine::NextFrame();
    if (*delivered) co_return;
    _loadingAudioClip = false;
    // A queued entry left the queue when it was requested, so it is simply dropped here and the
    // next one gets its turn.
    if (fromQueue && _processingQueue) {
        _processingQueue = false;
        _queueRecord.reset();
        UpdateAudioQueue();
    }
}

AudioChannel::VO AudioChannel::PlayFromLocalAssetBundle(const std::string& clip, const std::string& assetBundle,
                                                        const std::string& variant, float volume, bool loop,
                                                        float delay, float pitch, OnStart onStart) {
    auto* resources = GameService::Resources();
    // The clip is loaded within the call. Without a resource service, or if Load yields null, Play
    // still goes ahead with a null clip: the record runs the short timer for plays without a clip,
    // so the events are still raised.
    ClipPtr loaded = resources ? resources->Load<AudioClip>(assetBundle, clip, variant) : nullptr;
    VO vo = Play(std::move(loaded), volume, loop, delay, pitch, std::move(onStart));
    if (vo) vo->ClipName = clip;
    return vo;
}

AudioChannel::VO AudioChannel::Play(ClipPtr clip, float volume, bool loop, float delay, float pitch, OnStart onStart) {
    AudioSource* source = GetNextAvailableAudioSource();
    if (!source) return nullptr;
    // Channels other than VO GROUP start on the spot, whether or not the game is paused.
    if (name() != VO_GROUP) {
        _loadingAudioClip = false;
        return PlayAudio(*source, std::move(clip), volume, loop, delay, pitch, std::move(onStart));
    }
    // The source still carries the old voice here. Its fade lasts 0.15 s, matching the wait in
    // ContinuePlayingInterruptedVO.
    const bool interrupt = source->isPlaying() && source->clip;
    if (interrupt) FadeOutAndStop(0.15f, 0.f, 0.f);
    // The record is returned before the sound starts. PlayAudio later finds the same record
    // through the source and fills it in; until then it may still describe the previous play.
    VO vo = GetPlayingVOForSource(*source, true);
    engine::Ref<AudioSource> target(source);
    if (interrupt)
        StartCoroutine(ContinuePlayingInterruptedVO(target, std::move(clip), volume, loop, delay, pitch, std::move(onStart)));
    else
        StartCoroutine(WaitUntilUnPauseToPlayVO(target, std::move(clip), volume, loop, delay, pitch, std::move(onStart)));
    return vo;
}

engine::Coroutine AudioChannel::WaitUntilUnPauseToPlayVO(engine::Ref<AudioSource> source, ClipPtr clip, float volume,
                                                         bool loop, float delay, float pitch, OnStart onStart) {
    // At least one frame passes even when the game is running, so the caller has the record before
    // PlayAudio fills it.
    co_await engine::NextFrame();
    while (IsGamePaused()) co_await engine::NextFrame();
    // Cleared only after the pause, so a clip that came from a bundle keeps the queue waiting
    // until then.
    _loadingAudioClip = false;
    // The source is checked again after the wait. If it was destroyed meanwhile, the play is
    // dropped and no timer starts.
    if (AudioSource* s = source.get()) PlayAudio(*s, std::move(clip), volume, loop, delay, pitch, std::move(onStart));
}

engine::Coroutine AudioChannel::ContinuePlayingInterruptedVO(engine::Ref<AudioSource> source, ClipPtr clip, float volume,
                                                             bool loop, float delay, float pitch, OnStart onStart) {
    co_await engine::NextFrame();
    while (IsGamePaused()) co_await engine::NextFrame();
    _loadingAudioClip = false;
    co_await engine::WaitForSeconds(0.15);
    if (AudioSource* s = source.get()) PlayAudio(*s, std::move(clip), volume, loop, delay, pitch, std::move(onStart));
}

AudioChannel::VO AudioChannel::PlayAudio(AudioSource& source, ClipPtr clip, float volume, bool loop, float delay,
                                         float pitch, OnStart onStart) {
    source.Stop();
    // A fade left alive would go on writing the volume of the new clip, and the end action of a
    // fade-out could stop it if both plays share a name.
    CancelFades(source);
    source.clip = std::move(clip);
    source.volume = volume;
    source.loop = loop;
    // A negative delay means starting inside the clip: -1.5 begins at once, 1.5 s in, and -20 on
    // an 8 s clip is cut to 8. Without a clip the position is 0.
    if (delay < 0) {
        source.set_time(std::min(-delay, source.clip ? source.clip->length() : 0.f));
        delay = 0;
    }
    source.PlayDelayed(delay);
    source.pitch = pitch;

    // One record serves the source for all its plays, so these fields are overwritten each time.
    // Whoever kept the record from an earlier play sees the new values.
    VO vo = GetPlayingVOForSource(source, true);
    if (source.clip) vo->ClipName = source.clip->name();
    vo->OnPlayEvent = std::move(onStart);
    vo->Loop = loop;
    vo->Volume = volume;
    vo->Delay = delay;
    // The record's earlier timer belongs to the clip this play replaces; left running it
    // would end (and report) the new clip at the old clip's length.
    if (vo->AudioTimer != 0) StopCoroutine(vo->AudioTimer);
    vo->AudioTimer = StartCoroutine(WaitTillUnPausedForComplete(vo));
    return vo;
}

void AudioChannel::PlayOnce(const std::string& clip, float volume, bool loop, float delay, float pitch) {
    // A source that merely holds the clip blocks the play, even if it has finished sounding,
    // because the end of a play leaves clip set. The name compared is the asset's own.
    for (auto& ref : _audioSources)
        if (AudioSource* s = ref.get(); s && s->clip && ClipNameOf(*s) == clip) return;
    Play(clip, volume, loop, delay, pitch);
}

void AudioChannel::PlayOnceFromAssetBundle(const std::string& clip, const std::string& assetBundle,
                                           const std::string& variant, float volume, bool loop, float delay,
                                           float pitch, OnStart onStart) {
    // The test comes before the load, so a clip that a source already holds is not loaded again.
    for (auto& ref : _audioSources)
        if (AudioSource* s = ref.get(); s && s->clip && ClipNameOf(*s) == clip) return;
    PlayFromLocalAssetBundle(clip, assetBundle, variant, volume, loop, delay, pitch, std::move(onStart));
}

void AudioChannel::PlayRandom(float volume, bool loop, float delay, const std::vector<std::string>& clips) {
    if (clips.empty()) return;
    // Each call draws anew, so the same clip may come up twice running.
    const int pick = engine::Random::Range(0, static_cast<int>(clips.size()));
    Play(clips[static_cast<size_t>(pick)], volume, loop, delay, 1.f);
}

// ---------------------------------------------------------------- completion timer

engine::Coroutine AudioChannel::WaitTillUnPausedForComplete(VO vo) {
    // These waits run on real time. With a delay of 2 s, OnAudioStarted comes about 2.1 s after
    // the play; a play without a clip ignores its delay and raises it after about 0.3 s.
    co_await engine::WaitForSecondsRealtime(0.1);
    if (!HoldsClip(vo->Source.get())) co_await engine::WaitForSecondsRealtime(0.2);
    else if (vo->Delay > 0) co_await engine::WaitForSecondsRealtime(vo->Delay);
    OnAudioStarted.Raise(vo->ClipName);
    if (vo->OnPlayEvent) {
        // Moved out before the call: if the action starts another play on this record, that play's
        // own action is stored there and must not be cleared afterwards.
        OnStart call = std::move(vo->OnPlayEvent);
        vo->OnPlayEvent = nullptr;
        call();
    }
    AudioSource* source = vo->Source.get();
    const float duration = HoldsClip(source) ? source->clip->length() : 0.3f;
    float t = 0;
    // On the other channels t is left as it is on polls made during a pause.
    const bool countsWhilePaused = name() == HELP_VO_GROUP;
    while (t < duration) {
        source = vo->Source.get();
        // Ends early when the source was destroyed, or when it holds a clip but no longer plays. A
        // source without a clip is exempt and runs out its count.
        if (!source || !(source->isPlaying() || !source->clip)) break;
        vo->UpdateSource();
        if (!IsGamePaused() || countsWhilePaused) t = source->clip ? source->time() : t + engine::Time::deltaTime();
        co_await engine::WaitForSecondsRealtime(0.1);
    }
    ResetPosition(*vo);
    // A voice that ends during a pause is reported only after the game resumes, and the queue
    // moves on only then.
    if (name() == VO_GROUP)
        while (IsGamePaused()) co_await engine::NextFrame();
    // Cleared before the queue update: the next play may use this same record, and PlayAudio would
    // then stop the very coroutine running here, so OnAudioComplete would be lost.
    vo->AudioTimer = 0;
    // Has to be false by the time UpdateAudioQueue is called, which returns at once while it is
    // set.
    _processingQueue = false;
    if (_queueRecord == vo) _queueRecord.reset();
    // The queue update may start the next clip on this same record and rename it.
    const std::string finished = vo->ClipName;
    UpdateAudioQueue();
    // Raised last, so a listener that queries the channel may already find the next clip started.
    OnAudioComplete.Raise(finished);
}

// ---------------------------------------------------------------- the queue

AudioChannel::VO AudioChannel::GetNextAvailableAudioVO() {
    // Spare records are left behind by RemoveFromQueue, which only flags them. A reused one moves
    // to the back, behind everything queued earlier, and loses its old start action.
    for (auto it = _queuedAudio.begin(); it != _queuedAudio.end(); ++it) {
        if (!(*it)->Available) continue;
        VO vo = *it;
        vo->Available = false;
        vo->OnPlayEvent = nullptr;
        // vo holds its own reference, so the record survives the erase, and the loop is left
        // before the invalidated iterator could be used again.
        _queuedAudio.erase(it);
        _queuedAudio.push_back(vo);
        return vo;
    }
    auto vo = std::make_shared<AudioVO>();
    vo->Available = false;
    _queuedAudio.push_back(vo);
    return vo;
}

AudioChannel::VO AudioChannel::PlayQueued(const std::string& clip, float volume, bool loop, float delay) {
    VO result;
    // With several sources nothing is queued and the clip plays at once. Otherwise the returned
    // record is the waiting entry, whose Source UpdateAudioQueue fills in when its turn comes.
    if (AmountOfSources > 1) {
        result = Play(clip, volume, loop, delay, 1.f);
    } else {
        result = GetNextAvailableAudioVO();
        result->FromAssetBundle = false;
        result->ClipName = clip;
        result->Loop = loop;
        result->Volume = volume;
        result->Delay = delay;
    }
    StartCoroutine(WaitFrameToUpdateQueue());
    return result;
}

void AudioChannel::PlayQueuedFromAssetBundle(const std::string& clip, const std::string& assetBundle,
                                             const std::string& variant, float volume, bool loop, float delay) {
    engine::Log::Info("Playing VO " + clip);
    if (AmountOfSources > 1) {
        PlayFromAssetBundle(clip, assetBundle, variant, volume, loop, delay, 1.f);
    } else {
        VO vo = GetNextAvailableAudioVO();
        // Makes UpdateAudioQueue request the clip from its bundle instead of looking the name up
        // in SoundPaths.
        vo->FromAssetBundle = true;
        vo->ClipName = clip;
        vo->AssetBundle = assetBundle;
        vo->Variant = variant;
        vo->Loop = loop;
        vo->Volume = volume;
        vo->Delay = delay;
    }
    StartCoroutine(WaitFrameToUpdateQueue());
}

AudioChannel::VO AudioChannel::PlayQueuedFromLocalAssetBundle(const std::string& clip, const std::string& assetBundle,
                                                              const std::string& variant, float volume, bool loop,
                                                              float delay) {
    VO result;
    if (AmountOfSources > 1) {
        result = PlayFromLocalAssetBundle(clip, assetBundle, variant, volume, loop, delay, 1.f);
    } else {
        result = GetNextAvailableAudioVO();
        // A queued entry does not use the immediate load: when its turn comes it is requested
        // through LoadAsync, like one from PlayQueuedFromAssetBundle.
        result->FromAssetBundle = true;
        result->ClipName = clip;
        result->AssetBundle = assetBundle;
        result->Variant = variant;
        result->Loop = loop;
        result->Volume = volume;
        result->Delay = delay;
    }
    StartCoroutine(WaitFrameToUpdateQueue());
    return result;
}

engine::Coroutine AudioChannel::WaitFrameToUpdateQueue() {
    // Real time, so the update also comes at time scale 0.
    co_await engine::WaitForSecondsRealtime(0.1);
    UpdateAudioQueue();
}

void AudioChannel::UpdateAudioQueue() {
    if (_processingQueue || _queuedAudio.empty() || _loadingAudioClip) return;
    // On a single source, a sound played outside the queue holds the queue back too; when its
    // timer ends, this method is called again.
    if (AudioSource* s = GetNextAvailableAudioSource(); s && s->isPlaying()) return;
    // Takes the earliest waiting entry and passes over spare records, whose Available is true.
    auto it = std::find_if(_queuedAudio.begin(), _queuedAudio.end(), [](const VO& e) { return !e->Available; });
    if (it == _queuedAudio.end()) return;
    VO entry = *it;
    if (entry->FromAssetBundle) {
        engine::Log::Info("Playing audio from asset bundle ::" + entry->ClipName + " " + entry->AssetBundle);
        entry->Available = true;
        _queuedAudio.erase(it);
        // The entry leaves the queue before its clip arrives, so this flag keeps a second entry
        // from starting meanwhile. GiveUpUndeliveredClip drops it if no clip comes.
        _processingQueue = true;
        // Weak because the entry is now off the queue: if someone still holds the record it gets
        // its Source, and otherwise it is not kept alive for the load.
        std::weak_ptr<AudioVO> weakEntry = entry;
        RequestFromBundle(entry->ClipName, entry->AssetBundle, entry->Variant, entry->Volume, entry->Loop,
                          entry->Delay, entry->Pitch, entry->OnPlayEvent,
                          [this, weakEntry](VO started) {
                              if (!started) return;
                              if (auto e = weakEntry.lock()) e->Source = started->Source;
                              // The timer runs on the source's record and not on the queue entry,
                              // so that is the record WaitTillUnPausedForComplete and EndTimer
                              // compare with.
                              _queueRecord = started;
                          },
                          true);
        return;
    }
    VO started = Play(entry->ClipName, entry->Volume, entry->Loop, entry->Delay, entry->Pitch, entry->OnPlayEvent);
    if (started) entry->Source = started->Source;
    entry->Available = true;
    // Looked up again rather than through the iterator from before Play, which a change to the
    // vector would have invalidated.
    _queuedAudio.erase(std::find(_queuedAudio.begin(), _queuedAudio.end(), entry));
    // A name that plays nothing starts no timer, so nothing would ever move the queue on.
    _processingQueue = started != nullptr;
    _queueRecord = started;
}

void AudioChannel::ClearQueue() {
    // Flagged as well as removed, so code that still holds a record can see that it no longer
    // waits.
    for (auto& e : _queuedAudio) e->Available = true;
    _queuedAudio.clear();
}

void AudioChannel::RemoveFromQueue(const std::string& clip) {
    // Names absent from SoundPaths are ignored. Matching entries stay in the list as spare
    // records, and a clip that has already started is not affected.
    if (!KnownSound(clip)) return;
    for (auto& e : _queuedAudio)
        if (e->ClipName == clip) e->Available = true;
}

// ---------------------------------------------------------------- records

AudioChannel::VO AudioChannel::GetPlayingVOForSource(AudioSource& source, bool create) {
    // Keeps it to one record per source. A record whose source was destroyed no longer matches, so
    // a replacement source gets a new one.
    for (auto& vo : _playingAudio)
        if (vo->Source.get() == &source) return vo;
    if (!create) return nullptr;
    auto vo = std::make_shared<AudioVO>();
    vo->Source = &source;
    _playingAudio.push_back(vo);
    return vo;
}

AudioChannel::VO AudioChannel::GetAudioForClip(const std::string& clip) const {
    // Records stay after their play ends, so a match need not be sounding. If two carry the name,
    // the one added first is returned.
    for (auto& vo : _playingAudio)
        if (vo->ClipName == clip) return vo;
    return nullptr;
}

AudioChannel::VO AudioChannel::GetFirstPlayingVO() {
    // Goes by the clip held, in pool order, so a paused or finished source counts as well.
    for (auto& ref : _audioSources)
        if (AudioSource* s = ref.get(); s && s->clip) return GetPlayingVOForSource(*s, true);
    return nullptr;
}

bool AudioChannel::IsPlaying(const std::string& sound) const {
    for (auto& ref : _audioSources)
        if (AudioSource* s = ref.get(); s && s->clip && s->clip->name() == sound && s->isPlaying()) return true;
    return false;
}

// ---------------------------------------------------------------- stopping

void AudioChannel::EndTimer(AudioVO& vo) {
    // A stopped timer never reaches its end, so OnAudioComplete is not raised for this play.
    if (vo.AudioTimer != 0) StopCoroutine(vo.AudioTimer);
    vo.AudioTimer = 0;
    // The queue waits for this play's timer; ended here, it would wait for good.
    if (_processingQueue && _queueRecord.get() == &vo) {
        _processingQueue = false;
        _queueRecord.reset();
        // Put off by 0.1 s because callers stop the source only after this call; an update made
        // right now would still see it playing and return.
        StartCoroutine(WaitFrameToUpdateQueue());
    }
}

void AudioChannel::ResetPosition(AudioVO& vo) {
    if (!vo.WorldSpace) return;
    // Puts the source back in its place under the channel, so the next play on it is not heard
    // from the old position.
    if (AudioSource* s = vo.Source.get()) s->transform().SetLocalPosition({});
    vo.WorldSpace = false;
}

void AudioChannel::EndSource(AudioSource& source) {
    if (VO vo = GetAudioForClip(ClipNameOf(source))) {
        EndTimer(*vo);
        ResetPosition(*vo);
    }
    CancelFades(source);
    source.Stop();
    // Dropping the clip makes the source free for GetNextAvailableAudioSource at any time scale
    // and lets PlayOnce play the name again.
    source.clip = nullptr;
}

void AudioChannel::Stop(const std::string& clip) {
    auto it = SoundPaths::Paths().find(clip);
    for (auto& ref : _audioSources) {
        AudioSource* s = ref.get();
        if (!s || !s->clip) continue;
        const std::string name = s->clip->name();
        // A listed key matches through its path: a clip named click is stopped by a key whose path
        // contains click. Any other name, such as that of an unlisted bundle clip, must equal the
        // asset's name.
        const bool match = it != SoundPaths::Paths().end() ? it->second.find(name) != std::string::npos : name == clip;
        if (match) EndSource(*s);
    }
}

void AudioChannel::StopAll() {
    engine::Log::Info("Stopping all audio!");
    // Comes first because EndTimer below may schedule a queue update, which must find nothing left
    // to start.
    ClearQueue();
    for (auto& ref : _audioSources)
        if (AudioSource* s = ref.get(); s && s->clip) EndSource(*s);
    // This pass goes by record: plays without a clip were skipped above but still have a timer to
    // end.
    for (auto& vo : _playingAudio) {
        AudioSource* s = vo->Source.get();
        if (!s) continue;
        EndTimer(*vo);
        ResetPosition(*vo);
        CancelFades(*s);
        s->Stop();
        s->clip = nullptr;
    }
    _playingAudio.clear();
}

void AudioChannel::StopAllExcept(const std::string& sound) {
    // The queue is kept. If the play it waits on is among those stopped, EndTimer lets it go on.
    for (auto& ref : _audioSources) {
        AudioSource* s = ref.get();
        if (!s || !s->clip || s->clip->name() == sound) continue;
        if (VO vo = GetAudioForClip(s->clip->name())) {
            EndTimer(*vo);
            ResetPosition(*vo);
        }
        s->Stop();
        s->clip = nullptr;
    }
}

void AudioChannel::Stop() {
    engine::Log::Info("Stopping audio!");
    // Acts on single-source channels only. Unlike EndSource it leaves the clip on the source, so
    // PlayOnce still counts that clip as held.
    if (AmountOfSources != 1 || _audioSources.empty()) return;
    AudioSource* s = _audioSources.front().get();
    if (!s || !s->clip) return;
    if (VO vo = GetAudioForClip(s->clip->name())) {
        EndTimer(*vo);
        ResetPosition(*vo);
    }
    s->Stop();
}

// ---------------------------------------------------------------- fades

// Fades are tweens of the source's volume with the library's default ease, filed under the
// source so that a cancel (a kill without completing) skips their end actions.
void AudioChannel::StartFade(AudioSource& source, float target, float duration, float delay, bool realTime,
                             std::function<void()> onComplete) {
    // The tween may outlive the source. Through the Ref, the getter then gives 0 and the setter
    // does nothing.
    engine::Ref<AudioSource> ref(&source);
    auto fade = engine::tween::Tweens::To([ref] { return ref ? ref->volume : 0.f; },
                                          [ref](float v) {
                                              if (AudioSource* s = ref.get()) s->volume = v;
                                          },
                                          target, duration);
    // The key is what CancelFades kills by. An earlier fade is not ended here, so callers that
    // replace one cancel it first.
    fade->SetTarget(engine::tween::TweenKey(&source))->SetDelay(delay)->SetUpdate(realTime);
    if (onComplete) fade->OnComplete(std::move(onComplete));
}

void AudioChannel::CancelFades(const AudioSource& source) { engine::tween::Tweens::Kill(engine::tween::TweenKey(&source)); }

void AudioChannel::FadeInAndPlay(const std::string& clip, float fadeTime, float volume, bool loop, float delay) {
    VO vo = IsPlaying(clip) ? GetAudioForClip(clip) : Play(clip, 0.f, loop, delay, 1.f);
    if (!vo) return;
    AudioSource* s = vo->Source.get();
    // Fades upwards only: a clip already sounding at 0.8 is left alone when 0.5 is asked for.
    if (!s || !(volume > s->volume)) return;
    CancelFades(*s);
    StartFade(*s, volume, fadeTime, delay, true);
}

void AudioChannel::FadeInAndPlayFromAssetBundle(const std::string& clip, const std::string& assetBundle,
                                                const std::string& variant, float fadeTime, float volume, bool loop,
                                                float delay) {
    // Written as a callback because there is no record until the bundle clip has loaded; a clip
    // that is already playing goes through the same code at once.
    auto fadeUp = [this, fadeTime, volume, delay](const VO& vo) {
        AudioSource* s = vo ? vo->Source.get() : nullptr;
        if (!s || !(s->volume < volume)) return;
        CancelFades(*s);
        StartFade(*s, volume, fadeTime, delay, true);
    };
    if (IsPlaying(clip)) {
        fadeUp(GetAudioForClip(clip));
        return;
    }
    PlayFromAssetBundle(clip, assetBundle, variant, 0.f, loop, delay, 1.f, {}, fadeUp);
}

void AudioChannel::FadeOutAndStop(const std::string& clip, float fadeTime, float volume, float delay) {
    VO vo = GetAudioForClip(clip);
    AudioSource* s = vo ? vo->Source.get() : nullptr;
    if (!s) return;
    CancelFades(*s);
    // The stop goes by name, so it ends every source that matches clip and not just the one faded.
    StartFade(*s, volume, fadeTime, delay, true, [this, clip] { Stop(clip); });
}

void AudioChannel::FadeOutAndStop(float fadeTime, float volume, float delay) {
    for (auto& vo : _playingAudio) {
        AudioSource* s = vo->Source.get();
        if (!s) continue;
        CancelFades(*s);
        // The name is copied now because a later play may rename the record before the fade ends.
        StartFade(*s, volume, fadeTime, delay, true, [this, name = vo->ClipName] { Stop(name); });
    }
}

void AudioChannel::FadeOutAndStopExcept(const std::string& clipToKeep, float fadeTime, float volume, float delay) {
    for (auto& vo : _playingAudio) {
        AudioSource* s = vo->Source.get();
        if (!s) continue;
        // Done before the test for the kept clip, so that one loses its running fade too: an
        // earlier fade-out no longer stops it, and its volume stays where the fade had brought it.
        CancelFades(*s);
        if (vo->ClipName == clipToKeep) continue;
        engine::Log::Info("Fading out clip " + vo->ClipName);
        StartFade(*s, volume, fadeTime, delay, true, [this, name = vo->ClipName] { Stop(name); });
    }
}

void AudioChannel::FadeOut(const std::string& clip, float fadeTime, float volume, float delay) {
    VO vo = GetAudioForClip(clip);
    // There is no end action: the clip goes on playing at the target volume, and its timer keeps
    // running.
    if (AudioSource* s = vo ? vo->Source.get() : nullptr) StartFade(*s, volume, fadeTime, delay, true);
}

void AudioChannel::FadeOut(float fadeTime, float volume, float delay) {
    VO vo = GetFirstPlayingVO();
    if (AudioSource* s = vo ? vo->Source.get() : nullptr) StartFade(*s, volume, fadeTime, delay, true);
}

void AudioChannel::FadeOutExcept(const std::string& clip, float fadeTime, float volume, float delay) {
    for (auto& vo : _playingAudio)
        if (AudioSource* s = vo->Source.get(); s && vo->ClipName != clip) StartFade(*s, volume, fadeTime, delay, false);
}

// ---------------------------------------------------------------- volume, mute, pause

void AudioChannel::SetVolume(float volume) {
    if (volume != 0.f) _lastVolume = volume;
    // 1 gives 0 dB, 0.75 gives -20, 0.5 gives -40 and 0 gives -80. Values above 1 are held at 0 dB
    // and values below 0 at -80.
    const float db = volume < 0.f ? LOWEST_VOLUME : std::min(volume, 1.f) * 80.f - 80.f;
    if (_audioMixer) _audioMixer->audioMixer().SetFloat(_exposedVolumeKey, db);
}

void AudioChannel::SetVolume(float volume, float /*time*/) { SetVolume(volume); }

void AudioChannel::SetVolume(const std::string& clip, float volume) {
    VO vo = GetAudioForClip(clip);
    // This is the source's own volume, separate from the group's level; the next play on the
    // source overwrites it.
    if (AudioSource* s = vo ? vo->Source.get() : nullptr) s->volume = volume;
}

float AudioChannel::GetVolume() const {
    // Stays at 0 dB, the full level, when there is no mixer group.
    float db = 0;
    if (_audioMixer) _audioMixer->audioMixer().GetFloat(_exposedVolumeKey, db);
    return db;
}

void AudioChannel::Mute(bool muted) {
    for (auto& ref : _audioSources)
        if (AudioSource* s = ref.get()) s->mute = muted;
    _muted = muted;
}

void AudioChannel::PauseAudio() {
    for (auto& vo : _playingAudio) {
        AudioSource* s = vo->Source.get();
        // Remembered so that ResumeAudio wakes only sources that were sounding at this point and
        // leaves idle ones alone.
        vo->WasPlaying = s && s->isPlaying();
        if (s) s->Pause();
    }
}

void AudioChannel::ResumeAudio() {
    for (auto& vo : _playingAudio)
        if (AudioSource* s = vo->Source.get(); s && vo->WasPlaying) s->UnPause();
}

// ---------------------------------------------------------------- helpers

bool AudioChannel::IsGamePaused() const {
    auto* state = Brackenfold::Services::State();
    // Without a state service the game counts as running, so waiting voices are not held back.
    return state && state->IsPaused();
}

bool AudioChannel::KnownSound(const std::string& clip) const { return SoundPaths::Paths().contains(clip); }

// Only developer builds write these (the lines named in the class comment always go out).
void AudioChannel::Log(const std::string& message, int severity) const {
    if (!GAME_DEBUG_BUILD) return;
    const std::string line = "[AudioChannel] " + message;
    if (severity == 2) engine::Log::Error(line);
    else if (severity == 1) engine::Log::Warning(line);
    else engine::Log::Info(line);
}
