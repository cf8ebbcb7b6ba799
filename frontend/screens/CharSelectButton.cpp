#include "frontend/screens/CharSelectButton.h"

#include "engine/reflect/Type.h"

namespace Assets::scripts::ui {

void CharSelectButton::Register() {
    engine::reflect::Type<CharSelectButton>("Assets::scripts::ui::CharSelectButton")
        .Base<engine::Behaviour>()
        .Field("CharacterType", &CharSelectButton::CharacterType)
        .Field("clicked", &CharSelectButton::clicked);
}

} // namespace Assets::scripts::ui
