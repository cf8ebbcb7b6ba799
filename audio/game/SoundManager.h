#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The game's sound facade: effects on the effects channel, the menu and level music loops
// cross-faded on the music channel, and the settings screen's two switches. One facade is in
// charge at a time (`instance()`); a later one destroys its own object while that one lives.
// The switches are app-wide for the run (not saved; both on at start), so every facade shows
// the state the channels are in.
class SoundManager final : public engine::Behaviour {
public:
    static SoundManager* instance() { return _instance.get(); }

    void Start() override;

    // Plays while AllowSoundEffects is on; volume 0..1.
    void PlaySoundEffect(std::string_view clip, float volume);
    void PlayBackgroundInterfaceLoop(bool fromStart);
    void PlayBackgroundGameLoop(bool fromStart);

    bool AllowMusic() const { return _allowMusic; }
    void set_AllowMusic(bool allow);
    bool AllowSoundEffects() const { return _allowEffects; }
    void set_AllowSoundEffects(bool allow) { _allowEffects = allow; }

    // The switches as they stand for the run, also before a facade of the scene has started.
    static bool MusicAllowed() { return _allowMusic; }
    static bool SoundEffectsAllowed() { return _allowEffects; }

    // A fresh run: both switches on, no facade in charge.
    static void ResetForRun();

private:
    void CrossFadeTo(std::string_view loop);

    static inline engine::Ref<SoundManager> _instance;
    static inline bool _allowEffects = true;
    static inline bool _allowMusic = true;
};
