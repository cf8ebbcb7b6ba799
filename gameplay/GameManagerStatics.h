#pragma once
#include "gameplay/progress/GameLevel.h"

#include <cstdint>
#include <string>

// The player's current choice, which travels between screens, and the score rule.
// GameManager derives from this, so the fields read as GameManager::SELECTED_CHAPTER etc.
// They last for the whole run and are never saved.
struct GameManagerStatics {
    // The selected hero.
    static inline GameCharacter userSelectedCharacter = GameCharacter::SWIFTAIL;
    // The selected chapter number, 0 to 3.
    static inline std::int32_t SELECTED_CHAPTER = 0;
    // The analytics name of the current screen.
    static inline std::string CurrentActiveScreen = "Splash";
    // Score per collected coin.
    static constexpr std::int32_t POINTS_PER_COIN = 25;
};
