#pragma once
#include <memory>
#include <string>

#include "audio/AudioChannel.h"
#include "engine/core/Object.h"
#include "framework/AbstractService.h"

namespace engine::audio { class AudioMixer; }

namespace Brackenfold {

// The framework's sound service (Services::Sound): loads "MasterAudioMixer", creates the
// five channels on their groups as child objects and, when the loaded scenes have no audio
// listener, gives its own object one. Lives for the whole run.
class SoundManager : public AbstractService {
public:
    engine::Ref<AudioChannel> VOChannel;
    engine::Ref<AudioChannel> HelpVOChannel;
    engine::Ref<AudioChannel> SFXChannel;
    engine::Ref<AudioChannel> UIChannel;
    engine::Ref<AudioChannel> BGChannel;

    static constexpr bool OVERRIDE_MUTE = true;

    void Setup() override;

    bool VoiceIsPlaying();
    bool SfxIsPlaying(const std::string& sfx) const;
    void SetPersistentBackgroundMusic(const std::string& bgMusic) { _bgMusic = bgMusic; }
    const std::string& GetPersistentBackgroundMusic() const { return _bgMusic; }
    void MuteOverride() {}

    const std::shared_ptr<engine::audio::AudioMixer>& Mixer() const { return _masterAudioMixer; }

private:
    AudioChannel* CreateChannel(const std::string& name, int sources, const std::string& groupPath,
                                const std::string& volumeKey);

    std::shared_ptr<engine::audio::AudioMixer> _masterAudioMixer;
    std::string _bgMusic;
};

} // namespace Brackenfold
