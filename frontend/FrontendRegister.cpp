#include "frontend/FrontendRegister.h"

#include "frontend/screens/CharSelectButton.h"
#include "frontend/screens/TransitionController.h"
#include "frontend/widgets/PauseButton.h"

void RegisterFrontend() {
    PauseButton::Register();
    Assets::scripts::ui::CharSelectButton::Register();
    TransitionController::Register();
}
