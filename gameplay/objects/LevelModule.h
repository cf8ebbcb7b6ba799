#pragma once
#include "engine/core/Component.h"

// One piece of an endless level's ground. Its origin is its left end; the next module starts
// at origin + _moduleWidth. Its pick-ups are the collectables under the child "PickUps",
// directly or one level down in groups.
class LevelModule final : public engine::Behaviour {
public:
    float _moduleWidth = 10;

    // Makes every pick-up active and collectable again at its start place.
    void ResetState();

    static void Register();
};
