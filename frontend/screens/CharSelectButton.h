#pragma once
#include "engine/core/Component.h"
#include "gameplay/progress/GameLevel.h"

namespace Assets::scripts::ui {

// A hero button of the hero select. `clicked` is set on every hero button by the first
// accepted click; the game manager clears it again when a tutorial start is refused.
class CharSelectButton : public engine::Behaviour {
public:
    static void Register();

    GameCharacter CharacterType = GameCharacter::SWIFTAIL;
    bool clicked = false;
};

} // namespace Assets::scripts::ui
