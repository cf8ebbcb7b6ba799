#pragma once
#include <memory>
#include <string>

#include "framework/AbstractService.h"

class AudioChannel;
namespace engine::audio { class AudioMixer; }

namespace Brackenfold {

// The framework's sound service (Services::Sound): loads "MasterAudioMixer" and creates the
// five channels on their groups as child objects. Lives for the whole run.
class SoundManager : public AbstractService {
public:
    AudioChannel* VOChannel = nullptr;
    AudioChannel* HelpVOChannel = nullptr;
    AudioChannel* SFXChannel = nullptr;
    AudioChannel* UIChannel = nullptr;
    AudioChannel* BGChannel = nullptr;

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
