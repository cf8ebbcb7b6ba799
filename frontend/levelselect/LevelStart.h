#pragma once
#include "gameplay/progress/GameLevel.h"

// What a level card or cover does when its level is picked. While the game manager waits on
// a level request (a double tap, or two fingers on two cards), further picks do nothing at
// all: no analytics, no sound, no second request.
class LevelStart final {
public:
    LevelStart() = delete;

    // ("button", "Button", "Level_<hero>_<index>") and ("select", "Level_Select", "<hero>_<index>")
    // when the level is in the selected hero's list; nothing otherwise.
    static void SendSelectAnalytics(const GameLevel& level);
    // The click sound, then GameManager::createLevelManager(level, false) with the catalogue's
    // own entry of that ID. False (and nothing happens) while a request is pending, without a
    // game manager, or when the catalogue has no such level.
    static bool Request(const GameLevel& level);
    static bool IsPending();
};
