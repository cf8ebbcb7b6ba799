/*
 * Turns menu clicks into the click sound and one move, either loading a named scene or calling the
 * game manager. Most handlers also flip the look, and some report to analytics. The time scale
 * outlives the button that changed it, so the handlers that go home or restart set it back to 1
 * after a pause.
 */
#include "frontend/widgets/MenuButtons.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/LevelManager.h"

namespace {
using engine::scene::SceneManager;

// Fixes the event and parameter names, so the buttons differ only in the value they send.
void Report(const std::string& value) { GameManager::TrackEvent("button", "Button", value); }
} // namespace

void StartButton::onClick() {
    PlayClick();
    SceneManager::LoadScene("CharacterSelect");
    Report("Start");
}

void BackButton::onClick() {
    Report("Back_Character_Select");
    PlayClick();
    Flip();
    SceneManager::LoadScene("Landing");
}

void ChapterBackButton::onClick() {
    Report("Back_Chapter_Select");
    PlayClick();
    Flip();
    SceneManager::LoadScene("Landing");
}

void LevelBackButton::onClick() {
    Report("Back_Level_Select");
    PlayClick();
    Flip();
    SceneManager::LoadScene("ChapterSelect");
}

void SwitchButton::onClick() {
    PlayClick();
    Flip();
    SceneManager::LoadScene("CharacterSelect");
}

void CoverFlowButton::onClick() {
    PlayClick();
    Flip();
    SceneManager::LoadScene("LevelCoverFlow");
}

void HomeButton::onClick() {
    PlayClick();
    Flip();
    // A pause leaves the scale at 0, and the next scene would start frozen without this.
    engine::Time::SetTimeScale(1);
    SceneManager::LoadScene("LevelSelect");
    if (GameManager* manager = GameManager::instance.get()) manager->QuitLevel();
}

void RestartButton::onClick() {
    const GameCharacter hero = GameManager::userSelectedCharacter;
    std::optional<std::string> index;
    GameManager* manager = GameManager::instance.get();
    // The names are gathered before the restart, while the level manager still describes the level
    // being left. Without one `index` stays empty and nothing is reported, but the restart still
    // goes ahead.
    if (manager && manager->LM) index = GameManager::GetCharacterLevelIndexAsString(hero, manager->LM->gameLevel());
    PlayClick();
    Flip();
    // Must be read before the scale is set back to 1 below. Scale 0 reports "Restart_Level_" and
    // the name; scale 1 reports "Replay_Level_".
    const bool fromPause = engine::Time::timeScale() < 1;
    if (index) {
        const std::string name = GameManager::GetCharacterString(hero) + "_" + *index;
        Report((fromPause ? "Restart_Level_" : "Replay_Level_") + name);
        GameManager::TrackEvent("level", name, fromPause ? "Restart" : "Replay");
    }
    engine::Time::SetTimeScale(1);
    if (manager) manager->restartLevel();
}

void ContinueButton::onClick() {
    // A second click while the pane is still up would finish the level twice.
    if (clicked) return;
    clicked = true;
    PlayClick();
    Flip();
    if (GameManager* manager = GameManager::instance.get()) manager->finishCurrentLevel();
}

void EndGameButton::onClick() {
    PlayClick();
    Flip();
    if (GameManager* manager = GameManager::instance.get()) manager->finishCurrentLevel();
}
