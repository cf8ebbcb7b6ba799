/*
 * Reports listeners being enabled and disabled to the World's AudioSystem; disabling uses
 * FindSubsystem and does nothing when it returns null, while enabling uses GetSubsystem.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/reflect/Type.h"

namespace engine::audio {

void AudioListener::OnEnable() { World::Current().GetSubsystem<AudioSystem>().ListenerEnabled(true); }

void AudioListener::OnDisable() {
    if (auto* s = World::Current().FindSubsystem<AudioSystem>()) s->ListenerEnabled(false);
}

void RegisterAudioListener() { reflect::Type<AudioListener>("AudioListener").Base<Behaviour>(); }

} // namespace engine::audio
