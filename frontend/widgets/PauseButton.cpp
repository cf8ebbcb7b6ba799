#include "frontend/widgets/PauseButton.h"

#include "engine/reflect/Type.h"

void PauseButton::Register() {
    engine::reflect::Type<PauseButton>("PauseButton").Base<engine::Behaviour>().Field("canPause", &PauseButton::canPause);
}
