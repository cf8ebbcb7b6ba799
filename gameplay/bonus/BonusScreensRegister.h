#pragma once

// The bonus unlock cut-scene and the game-complete screen.
void RegisterBonusScreens();
