#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "frontend/widgets/IButton.h"

// The base of the front end's buttons: four looks (default, default pressed, active, active
// pressed), shown by colouring an image onColor and hidden by offColor, and a pop of `button`
// when pressed. Scenes bind the press to onPressed, leaving and release to onExit, and the
// click to onClick; a subclass's onClick does its one job.
class CommonButton : public engine::Behaviour, public Assets::scripts::ui::IButton {
public:
    using BUTTONSTATE = Assets::scripts::ui::BUTTONSTATE;

    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::ui::Image> buttonDefault;
    engine::Ref<engine::ui::Image> buttonDefaultPressed;
    engine::Ref<engine::ui::Image> buttonActive;
    engine::Ref<engine::ui::Image> buttonActivePressed;
    engine::Color onColor{1, 1, 1, 1};
    engine::Color offColor{1, 1, 1, 0};
    bool depressed = false;
    bool tweening = false;
    BUTTONSTATE state = BUTTONSTATE::DEFAULT;

    // The base click: the interface sound.
    void onClick() override;
    void onActive() override;
    void onPressed() override;
    void onDefault() override;
    void onExit();
    void onDefaultAction() {}
    void onPressedAction() {}
    void onActiveAction() {}

protected:
    // onDefault when ACTIVE, else onActive.
    void Flip();
    // Sounds::UI_Interface at volume 1 through the sound facade, when one is in charge.
    static void PlayClick();
    static bool HasSoundFacade();

private:
    void Show(const engine::Ref<engine::ui::Image>& image, bool shown);
};
