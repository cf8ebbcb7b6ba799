#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "gameplay/progress/GameLevel.h"

namespace Assets::scripts::ui {

class CharSelectButtonMediator;
class Fade;

// A hero button of the hero select. `clicked` is set on every hero button by the first
// accepted click; the game manager clears it again when a tutorial start is refused.
// A hero none of whose levels has a saved record starts its tutorial; any other goes on to
// the chapter select.
class CharSelectButton : public engine::Behaviour {
public:
    static void Register();

    engine::Ref<CharSelectButtonMediator> mediator;
    engine::Ref<engine::GameObject> character;
    engine::Ref<engine::ui::Image> characterHighlighted;
    engine::Ref<Fade> fade;
    GameCharacter CharacterType = GameCharacter::SWIFTAIL;
    bool clicked = false;

    void onClick();
    void onPressed() {}
    void launchLevel();
};

} // namespace Assets::scripts::ui
