/*
 * Turns the game's sound requests into plays on the service's effects and music channels. Start
 * settles which facade is in charge and begins the menu loop; both music calls go through
 * CrossFadeTo. The channels are looked up on each request, so without a service a request does
 * nothing.
 */
#include "audio/game/SoundManager.h"

#include "audio/AudioChannel.h"
#include "audio/SoundManager.h"
#include "audio/Sounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Services.h"

#include <string>

namespace {
// The member pointer picks the channel; a missing service and an unset channel both give null.
AudioChannel* Channel(engine::Ref<AudioChannel> Brackenfold::SoundManager::*which) {
    auto* service = Brackenfold::Services::Sound();
    return service ? (service->*which).get() : nullptr;
}
} // namespace

void SoundManager::Start() {
    SoundManager* current = _instance.get();
    if (current == this) return;
    if (current) {
        // Returns before _instance is assigned, so the facade in charge stays and its music isn't
        // restarted.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    _instance = this;
    engine::Log::Info(" - QM SoundManager Initialised - ");
    PlayBackgroundInterfaceLoop(false);
}

void SoundManager::PlaySoundEffect(std::string_view clip, float volume) {
    // The switch stops new effects only; those already sounding play on.
    if (!_allowEffects) return;
    if (AudioChannel* sfx = Channel(&Brackenfold::SoundManager::SFXChannel))
        sfx->PlayFromAssetBundle(std::string(clip), "sounds", "", volume, false, 0.f, 1.f);
}

void SoundManager::PlayBackgroundInterfaceLoop(bool /*fromStart*/) {
    engine::Log::Info("Play interface loop");
    CrossFadeTo(Sounds::IntroScreen_LevelSelect);
}

void SoundManager::PlayBackgroundGameLoop(bool /*fromStart*/) { CrossFadeTo(Sounds::Gameplay_Loop); }

void SoundManager::CrossFadeTo(std::string_view loop) {
    AudioChannel* bg = Channel(&Brackenfold::SoundManager::BGChannel);
    if (!bg) return;
    const std::string name(loop);
    // Naming the new loop spares it from the fade-out if it is already playing.
    bg->FadeOutAndStopExcept(name, 1.25f, 0.f, 0.f);
    bg->FadeInAndPlayFromAssetBundle(name, "sounds", "", 1.f, 1.f, true, 0.f);
}

void SoundManager::set_AllowMusic(bool allow) {
    if (allow == _allowMusic) return;
    // Stored even when there is no channel to mute.
    _allowMusic = allow;
    if (AudioChannel* bg = Channel(&Brackenfold::SoundManager::BGChannel)) bg->Mute(!allow);
}

void SoundManager::ResetForRun() {
    _instance.reset();
    _allowEffects = true;
    _allowMusic = true;
}
