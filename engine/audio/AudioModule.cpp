#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace engine::audio {

// Gathers the audio registrations in one call: the clip and mixer decoders, then the source and
// listener component types.
void Register() {
    RegisterClipDecoder();
    RegisterMixerDecoder();
    RegisterAudioSource();
    RegisterAudioListener();
}

} // namespace engine::audio
