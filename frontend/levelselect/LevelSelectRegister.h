#pragma once

// The hero, chapter and level select screens, the level cards and the cover flow.
void RegisterLevelSelect();
