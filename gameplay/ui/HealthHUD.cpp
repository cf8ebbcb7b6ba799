/*
 * Shows the hero's health by swapping one image's sprite. Start finds the image, picks the current
 * hero's list of pictures and shows full health; updateHUD then maps each health value to an entry
 * of that list.
 */
#include "gameplay/ui/HealthHUD.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/Type.h"
#include "engine/ui/Image.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/LevelManager.h"

namespace Assets::scripts::ui {

void HealthHUD::Start() {
    target = gameObject().GetComponent<engine::ui::Image>();
    // Stands when there is no game manager or level manager to ask for the hero.
    HUdImages = swiftailHealthHud;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->LM) {
        switch (gm->LM->CurrentCharacter()) {
        case GameCharacter::SKYWYN: HUdImages = skywynHealthHud; break;
        case GameCharacter::GRAPPO: HUdImages = grappoHealthHud; break;
        default: HUdImages = swiftailHealthHud; break;
        }
    }
    // Taken after the list is chosen, since its length is the full health.
    maxHealth = static_cast<int>(HUdImages.size());
    updateHUD(maxHealth);
}

void HealthHUD::updateHUD(int _health) {
    engine::ui::Image* image = target.get();
    if (!image || HUdImages.empty()) return;  // a display without pictures shows nothing new
    // With five pictures, health 5 or 9 gives entry 4, 3 gives 2, and 0 or less gives 0.
    const int entry = _health <= 0 ? 0 : std::min(_health, maxHealth) - 1;
    image->sprite = HUdImages[static_cast<size_t>(entry)];
}

void HealthHUD::Register() {
    engine::reflect::Type<HealthHUD>("Assets::scripts::ui::HealthHUD")
        .Base<engine::Behaviour>()
        .Field("swiftailHealthHud", &HealthHUD::swiftailHealthHud)
        .Field("grappoHealthHud", &HealthHUD::grappoHealthHud)
        .Field("skywynHealthHud", &HealthHUD::skywynHealthHud)
        .Method("updateHUD", &HealthHUD::updateHUD);
}

} // namespace Assets::scripts::ui
