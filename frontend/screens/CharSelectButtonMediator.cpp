/*
 * Locks the hero buttons together by setting `clicked` on each of them, and handles the back key
 * in its frame update.
 */
#include "frontend/screens/CharSelectButtonMediator.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "frontend/screens/CharSelectButton.h"
#include "frontend/widgets/CommonButton.h"

namespace Assets::scripts::ui {

void CharSelectButtonMediator::notify() {
    for (auto& ref : charButtonList)
        if (auto* button = ref.get()) button->clicked = true;
}

void CharSelectButtonMediator::Update() {
    if (!engine::input::Input::GetBackKeyDown()) return;
    auto* pane = SettingsPane.get();
    if (pane && pane->activeInHierarchy()) {
        // The button goes back to its default state along with the pane, so the two agree that
        // settings are closed.
        if (auto* button = SettingsButton.get()) button->onDefault();
        pane->SetActive(false);
        return;
    }
    engine::scene::SceneManager::LoadScene("Landing");
}

} // namespace Assets::scripts::ui
