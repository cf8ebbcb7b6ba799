/*
 * Three toggle buttons that read `state` to decide what a tap does and switch it with onActive and
 * onDefault. The settings button opens and closes the pane and sets the screen name to "Settings"
 * meanwhile; the music and effects buttons pass their new state to the sound manager and report
 * it.
 */
#include "frontend/screens/SettingsButton.h"

#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "frontend/screens/SettingsScreen.h"
#include "gameplay/GameManager.h"

void SettingsButton::onClick() {
    PlayClick();
    engine::GameObject* pane = settingsPane.get();
    if (state == BUTTONSTATE::DEFAULT) {
        onActive();
        // Saved before it is overwritten; the closing tap puts it back.
        _storedScreen = GameManager::CurrentActiveScreen;
        GameManager::CurrentActiveScreen = "Settings";
        if (pane) pane->SetActive(true);
        return;
    }
    // With the gate open, a tap closes only the gate: the pane, the active state and the screen
    // name stay, and a second tap closes the pane.
    if (engine::GameObject* gate = parentalGate.get(); gate && gate->activeInHierarchy()) {
        gate->SetActive(false);
        if (SettingsScreen* screen = pane ? pane->GetComponent<SettingsScreen>() : nullptr) screen->ShowCPT();
        return;
    }
    onDefault();
    if (pane) pane->SetActive(false);
    GameManager::CurrentActiveScreen = _storedScreen;
}

namespace {
// Read from the run's switches: the scene's facade may not have started yet.
bool MusicOn() { return SoundManager::MusicAllowed(); }
bool EffectsOn() { return SoundManager::SoundEffectsAllowed(); }
} // namespace

void MusicButton::Awake() {
    if (MusicOn())
        onActive();
    else
        onDefault();
}

void MusicButton::onClick() {
    PlayClick();
    SoundManager* sound = SoundManager::instance();
    if (state == BUTTONSTATE::ACTIVE) {
        onDefault();
        if (sound) sound->set_AllowMusic(false);
        GameManager::TrackEvent("button", "Button", "Music_Off");
    } else {
        onActive();
        if (sound) sound->set_AllowMusic(true);
        GameManager::TrackEvent("button", "Button", "Music_On");
    }
}

void SFXButton::Awake() {
    if (EffectsOn())
        onActive();
    else
        onDefault();
}

void SFXButton::onClick() {
    SoundManager* sound = SoundManager::instance();
    const char* value = "SFX_On";
    if (state == BUTTONSTATE::ACTIVE) {
        onDefault();
        if (sound) sound->set_AllowSoundEffects(false);
        value = "SFX_Off";
    } else {
        onActive();
        if (sound) sound->set_AllowSoundEffects(true);
    }
    GameManager::TrackEvent("button", "Button", value);
    // Comes after the switch, unlike in MusicButton, so the click is requested under the new
    // effects setting.
    PlayClick();
}
