#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine::ui { class Image; }

namespace Assets::scripts::ui {

// The hero's health as one picture per number of health points (entry k: k + 1 points).
class HealthHUD final : public engine::Behaviour {
public:
    using Sprites = std::vector<std::shared_ptr<engine::render::Sprite>>;

    engine::Ref<engine::ui::Image> target;
    Sprites swiftailHealthHud;
    Sprites grappoHealthHud;
    Sprites skywynHealthHud;
    Sprites HUdImages;
    int maxHealth = 0;

    void Start() override;
    // Health 0 and 1 show the same picture; more than there are pictures shows the last.
    void updateHUD(int _health);

    static void Register();
};

} // namespace Assets::scripts::ui
