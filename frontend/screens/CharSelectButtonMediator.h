#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CommonButton;

namespace Assets::scripts::ui {

class CharSelectButton;

// The hero select's go-between: the first accepted hero click blocks every hero button, and
// the back key closes an open settings pane or else goes back to the landing screen.
class CharSelectButtonMediator final : public engine::Behaviour {
public:
    std::vector<engine::Ref<CharSelectButton>> charButtonList;
    engine::Ref<engine::GameObject> SettingsPane;
    engine::Ref<CommonButton> SettingsButton;

    void notify();
    void Update() override;
};

} // namespace Assets::scripts::ui
