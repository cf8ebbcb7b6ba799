/*
 * Switches a level between paused and running: the click, the back key and the move to the
 * background all end in Pause or Resume, which set `state` through onActive and onDefault for
 * Toggle to read next time.
 */
#include "frontend/widgets/PauseButton.h"

#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "gameplay/GameManager.h"

void PauseButton::Pause() {
    onActive();
    if (engine::GameObject* pane = pausePane.get()) pane->SetActive(true);
    if (SoundManager* sound = SoundManager::instance()) sound->PlayBackgroundInterfaceLoop(false);
    engine::Time::SetTimeScale(0);
}

void PauseButton::Resume() {
    onDefault();
    if (engine::GameObject* pane = pausePane.get()) pane->SetActive(false);
    if (SoundManager* sound = SoundManager::instance()) sound->PlayBackgroundGameLoop(false);
    engine::Time::SetTimeScale(1);
}

const char* PauseButton::Toggle() {
    if (state == BUTTONSTATE::ACTIVE) {
        Resume();
        return "Pause_Off";
    }
    Pause();
    return "Pause_On";
}

void PauseButton::onClick() {
    PlayClick();
    GameManager::TrackEvent("button", "Button", Toggle());
}

void PauseButton::Update() {
    if (engine::input::Input::GetBackKeyDown()) Toggle();
}

void PauseButton::OnApplicationPause(bool paused) {
    // Calls Pause and not Toggle, which would resume a level already paused; pausing again only
    // repeats the same settings.
    if (paused && canPause) Pause();
}
