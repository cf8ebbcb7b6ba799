/*
 * Describes three audio types to the engine's reflection, giving each a name and a base and, for
 * two of them, members that can be reached by name.
 */
#include "audio/AudioRegister.h"

#include "audio/AudioChannel.h"
#include "audio/SoundManager.h"
#include "audio/game/SoundManager.h"
#include "engine/reflect/Type.h"
#include "framework/AbstractService.h"

void RegisterAudio() {
    using engine::reflect::Type;
    Type<AudioChannel>("AudioChannel").Base<engine::Behaviour>().Field("AmountOfSources", &AudioChannel::AmountOfSources);
    // The qualified name keeps this type apart from the global SoundManager registered next.
    Type<Brackenfold::SoundManager>("Brackenfold::SoundManager").Base<Brackenfold::AbstractService>();
    Type<SoundManager>("SoundManager")
        .Base<engine::Behaviour>()
        .Property("AllowMusic", &SoundManager::AllowMusic, &SoundManager::set_AllowMusic)
        .Property("AllowSoundEffects", &SoundManager::AllowSoundEffects, &SoundManager::set_AllowSoundEffects);
}
