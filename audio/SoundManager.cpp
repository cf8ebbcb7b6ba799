/*
 * Builds the sound service's channels at setup and answers whether a voice or a named effect is
 * playing. Setup loads the mixer first, because CreateChannel looks up each channel's group in it.
 * Until Setup has run the channels are null, and both queries then answer false.
 */
#include "audio/SoundManager.h"

#include "audio/AudioChannel.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Brackenfold {

void SoundManager::Setup() {
    _masterAudioMixer = engine::assets::Resources::Load<engine::audio::AudioMixer>("MasterAudioMixer");
    if (!_masterAudioMixer) engine::Log::Error("MasterAudioMixer could not be loaded; the channels play ungrouped");
    VOChannel = CreateChannel("VO GROUP", 1, "Master/Voice Over", "voVolume");
    // Shares the mixer group and volume key of VOChannel but has its own single source, so the two
    // voices don't compete for one.
    HelpVOChannel = CreateChannel("HELP VO GROUP", 1, "Master/Voice Over", "voVolume");
    SFXChannel = CreateChannel("SFX GROUP", 15, "Master/SFX", "sfxVolume");
    UIChannel = CreateChannel("UI GROUP", 15, "Master/SFX", "sfxVolume");
    BGChannel = CreateChannel("BG GROUP", 2, "Master/Background Music", "bgVolume");
    // The channels are heard only through a listener; the service's own lives with it.
    if (!engine::GameObject::FindObjectOfType<engine::audio::AudioListener>())
        gameObject().AddComponent<engine::audio::AudioListener>();
}

AudioChannel* SoundManager::CreateChannel(const std::string& name, int sources, const std::string& groupPath,
                                          const std::string& volumeKey) {
    std::shared_ptr<engine::audio::AudioMixerGroup> group;
    if (_masterAudioMixer) {
        // The first match is used. A path without a match is logged and leaves the group null, and
        // the channel is still created.
        auto groups = _masterAudioMixer->FindMatchingGroups(groupPath);
        if (!groups.empty()) group = groups.front();
        else engine::Log::Error("MasterAudioMixer has no group " + groupPath);
    }
    auto* go = engine::GameObject::Create(name, &gameObject());
    auto* channel = go->AddComponent<AudioChannel>();
    // Set before Setup runs, so the count is already in place there.
    channel->AmountOfSources = sources;
    channel->Setup(std::move(group), volumeKey);
    return channel;
}

bool SoundManager::VoiceIsPlaying() {
    if (!VOChannel) return false;
    // VOChannel is created with one source, so this can only be that one; HelpVOChannel is not
    // considered.
    auto* source = VOChannel->GetNextAvailableAudioSource();
    return source && source->isPlaying();
}

bool SoundManager::SfxIsPlaying(const std::string& sfx) const { return SFXChannel && SFXChannel->IsPlaying(sfx); }

} // namespace Brackenfold
