/*
 * Turns a picked level into analytics events and a start request to the GameManager;
 * SendSelectAnalytics has no pending check of its own, so callers must ask IsPending first to keep
 * repeated taps uncounted.
 */
#include "frontend/levelselect/LevelStart.h"

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/core/Log.h"
#include "gameplay/GameManager.h"

void LevelStart::SendSelectAnalytics(const GameLevel& level) {
    const auto index = GameManager::GetCharacterLevelIndexAsString(GameManager::userSelectedCharacter, level);
    if (!index) return;
    const std::string hero = GameManager::GetActiveCharacterString();
    GameManager::TrackEvent("button", "Button", "Level_" + hero + "_" + *index);
    GameManager::TrackEvent("select", "Level_Select", hero + "_" + *index);
}

bool LevelStart::IsPending() {
    GameManager* manager = GameManager::instance.get();
    return manager && manager->IsLevelRequestPending();
}

bool LevelStart::Request(const GameLevel& level) {
    GameManager* manager = GameManager::instance.get();
    // The lookup goes by the level's own character, whereas the analytics above go by the selected
    // hero.
    const GameLevel* entry = GameManager::GetCharacterLevelById(level.Character, level.ID);
    if (!manager || !entry) {
        engine::Log::Warning("No game manager or no catalogue level " + level.ID + "; the level does not start");
        return false;
    }
    // Comes before the sound so that a repeated tap is silent.
    if (manager->IsLevelRequestPending()) return false;
    if (auto* sound = SoundManager::instance()) sound->PlaySoundEffect(Sounds::UI_Interface, 1);
    manager->createLevelManager(*entry, false);
    return true;
}
