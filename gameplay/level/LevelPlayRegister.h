#pragma once

// Registers the heroes, collectables, hazards, enemies and villains.
void RegisterLevelPlay();
