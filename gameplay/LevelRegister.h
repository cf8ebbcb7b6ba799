#pragma once

// Registers the level's camera, backgrounds, level objects, hero variants, displays and
// level controller. Call after RegisterLevelPlay (the hero variants build on its types).
void RegisterLevel();
