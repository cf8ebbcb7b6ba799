/*
 * Declares a sound player in which plays by name, from bundles and from the queue meet in one
 * private step, PlayAudio. Its state lies in two lists of shared records, one for plays that still
 * wait and one for the sources that have been used. Setup has to run before the first play because
 * it builds the pool; without sources a play returns null. Two flags hold the queue back while a
 * bundle clip is on its way or a queued play is still running.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioVO.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "framework/MulticastEvent.h"

namespace engine::audio {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
}

// The player of one mixer group: a fixed pool of sources routed to the group, plays by name
// or from asset bundles, fades on real time, a queue for single-source channels, voice-over
// interruption on the channel object named "VO GROUP", and a completion timer per play that
// raises OnAudioStarted and OnAudioComplete. Main thread only.
class AudioChannel final : public engine::Behaviour {
public:
    using AudioEvent = Brackenfold::MulticastEvent<const std::string&>;
    using VO = std::shared_ptr<AudioVO>;
    using ClipPtr = std::shared_ptr<engine::audio::AudioClip>;
    using OnStart = std::function<void()>;

    static constexpr float LOWEST_VOLUME = -80.f;
    static constexpr float HIGHEST_VOLUME = 0.f;
    // Matched against name(), so renaming the channel's object switches the pause wait and the
    // interruption off.
    static constexpr const char* VO_GROUP = "VO GROUP";
    // On a channel with this name the completion timer goes on counting while the game is paused.
    static constexpr const char* HELP_VO_GROUP = "HELP VO GROUP";

    // Raised with the record's ClipName when a timer runs out, after the queue has had its chance
    // to start the next clip. A play whose timer is cancelled by a stop or a newer play raises
    // nothing.
    AudioEvent OnAudioComplete;
    // Raised by the timer coroutine, about 0.1 s plus any positive delay after the play, so a
    // listener added right after Play returns still hears it.
    AudioEvent OnAudioStarted;
    // Set this before Setup, which builds that many sources. Above 1 the PlayQueued calls play at
    // once instead of queueing, and Stop() without a name acts only at exactly 1.
    int AmountOfSources = 1;

    void Setup(std::shared_ptr<engine::audio::AudioMixerGroup> group, std::string volumeKey);

    // --- plays ---
    VO Play(const std::string& clip, float volume = 1, bool loop = false, float delay = 0, float pitch = 1,
            OnStart onStart = {});
    // Returns nothing because the record exists only once the clip has loaded. callback receives
    // it then, and is not called when the load yields no clip.
    void PlayFromAssetBundle(const std::string& clip, const std::string& assetBundle, const std::string& variant,
                             float volume = 1, bool loop = false, float delay = 0, float pitch = 1,
                             OnStart onStart = {}, std::function<void(VO)> callback = {});
    VO PlayFromLocalAssetBundle(const std::string& clip, const std::string& assetBundle, const std::string& variant,
                                float volume = 1, bool loop = false, float delay = 0, float pitch = 1,
                                OnStart onStart = {});
    VO Play(ClipPtr clip, float volume = 1, bool loop = false, float delay = 0, float pitch = 1, OnStart onStart = {});
    void PlayOnce(const std::string& clip, float volume = 1, bool loop = false, float delay = 0, float pitch = 1);
    void PlayOnceFromAssetBundle(const std::string& clip, const std::string& assetBundle, const std::string& variant,
                                 float volume = 1, bool loop = false, float delay = 0, float pitch = 1,
                                 OnStart onStart = {});
    // Plays nothing for an empty list.
    void PlayRandom(float volume, bool loop, float delay, const std::vector<std::string>& clips);

    // --- the queue ---
    VO PlayQueued(const std::string& clip, float volume = 1, bool loop = false, float delay = 0);
    void PlayQueuedFromAssetBundle(const std::string& clip, const std::string& assetBundle, const std::string& variant,
                                   float volume = 1, bool loop = false, float delay = 0);
    VO PlayQueuedFromLocalAssetBundle(const std::string& clip, const std::string& assetBundle,
                                      const std::string& variant, float volume = 1, bool loop = false, float delay = 0);
    void ClearQueue();
    void RemoveFromQueue(const std::string& clip);

    // --- stopping and queries ---
    void Stop();
    void Stop(const std::string& clip);
    void StopAll();
    void StopAllExcept(const std::string& sound);
    // Needs the source to be sounding and compares with the asset's own name, whereas
    // GetAudioForClip compares the record's ClipName and also finds finished plays.
    bool IsPlaying(const std::string& sound) const;
    VO GetAudioForClip(const std::string& clip) const;
    VO GetFirstPlayingVO();

    // --- fades (real time, except FadeOutExcept) ---
    void FadeInAndPlay(const std::string& clip, float fadeTime, float volume = 1, bool loop = false, float delay = 0);
    void FadeInAndPlayFromAssetBundle(const std::string& clip, const std::string& assetBundle,
                                      const std::string& variant, float fadeTime, float volume = 1, bool loop = false,
                                      float delay = 0);
    void FadeOutAndStop(const std::string& clip, float fadeTime, float volume = 0, float delay = 0);
    void FadeOutAndStop(float fadeTime, float volume = 0, float delay = 0);
    void FadeOutAndStopExcept(const std::string& clipToKeep, float fadeTime, float volume = 0, float delay = 0);
    void FadeOut(const std::string& clip, float fadeTime, float volume = 0, float delay = 0);
    void FadeOut(float fadeTime, float volume = 0, float delay = 0);
    void FadeOutExcept(const std::string& clip, float fadeTime, float volume = 0, float delay = 0);

    // --- volume, mute, pause ---
    // 0..1, linear in decibels onto -80..0 dB of the group's exposed parameter.
    void SetVolume(float volume);
    void SetVolume(float volume, float time);
    void SetVolume(const std::string& clip, float volume);
    // In decibels, -80..0, not the 0..1 that SetVolume takes: after SetVolume(0.75) this gives
    // -20.
    float GetVolume() const;
    void Mute(bool muted);
    bool IsMuted() const { return _muted; }
    void PauseAudio();
    void ResumeAudio();

    // Null before Setup. It may hand back a busy source, whose sound the next play then cuts off.
    engine::audio::AudioSource* GetNextAvailableAudioSource();

    // Read-only views for the sound service and tests.
    const std::vector<engine::Ref<engine::audio::AudioSource>>& Sources() const { return _audioSources; }
    // The last non-zero volume set, so a caller can bring the level back after SetVolume(0).
    float LastVolume() const { return _lastVolume; }
    bool IsLoadingClip() const { return _loadingAudioClip; }
    bool IsProcessingQueue() const { return _processingQueue; }
    const std::vector<VO>& Queue() const { return _queuedAudio; }

private:
    void GenerateAudioSources();
    engine::audio::AudioSource* CreateSource(int number);
    VO PlayAudio(engine::audio::AudioSource& source, ClipPtr clip, float volume, bool loop, float delay, float pitch,
                 OnStart onStart);
    void RequestFromBundle(const std::string& clip, const std::string& assetBundle, const std::string& variant,
                           float volume, bool loop, float delay, float pitch, OnStart onStart,
                           std::function<void(VO)> callback, bool fromQueue);
    void UpdateAudioQueue();
    engine::Coroutine WaitTillUnPausedForComplete(VO vo);
    engine::Coroutine WaitUntilUnPauseToPlayVO(engine::Ref<engine::audio::AudioSource> source, ClipPtr clip,
                                               float volume, bool loop, float delay, float pitch, OnStart onStart);
    // The same after an interruption: the faded voice gets 0.15 s of game time to go first.
    engine::Coroutine ContinuePlayingInterruptedVO(engine::Ref<engine::audio::AudioSource> source, ClipPtr clip,
                                                   float volume, bool loop, float delay, float pitch, OnStart onStart);
    engine::Coroutine WaitFrameToUpdateQueue();
    engine::Coroutine GiveUpUndeliveredClip(std::shared_ptr<bool> delivered, bool fromQueue);
    VO GetNextAvailableAudioVO();
    VO GetPlayingVOForSource(engine::audio::AudioSource& source, bool create);
    void EndSource(engine::audio::AudioSource& source);
    void EndTimer(AudioVO& vo);
    void ResetPosition(AudioVO& vo);
    void StartFade(engine::audio::AudioSource& source, float target, float duration, float delay, bool realTime,
                   std::function<void()> onComplete = {});
    void CancelFades(const engine::audio::AudioSource& source);
    bool IsGamePaused() const;
    bool KnownSound(const std::string& clip) const;
    // Severity 2 is an error, 1 a warning and anything else information.
    void Log(const std::string& message, int severity = 0) const;

    // Waiting entries have Available false; those with it true are spare records for
    // GetNextAvailableAudioVO to reuse.
    std::vector<VO> _queuedAudio;
    // At most one record per source, kept after its play ends, so being listed does not mean
    // sounding. StopAll empties the list.
    std::vector<VO> _playingAudio;
    std::shared_ptr<engine::audio::AudioMixerGroup> _audioMixer;
    // An entry turns null when its source object is destroyed; with several sources, the next
    // search that reaches the slot refills it.
    std::vector<engine::Ref<engine::audio::AudioSource>> _audioSources;
    std::string _exposedVolumeKey;
    // Kept so that sources created later start with the same mute state.
    bool _muted = false;
    float _lastVolume = 1.f;
    // True from a bundle request until its play goes ahead or the request is given up;
    // UpdateAudioQueue starts nothing meanwhile.
    bool _loadingAudioClip = false;
    // True while a queued play is loading or running. The timer's end, EndTimer and
    // GiveUpUndeliveredClip clear it, and a path that misses this would stall the queue.
    bool _processingQueue = false;
    VO _queueRecord;  // the record of the play the queue waits on
};
