/*
 * Declares a HUD component that holds references to one image and one text, three shared sprites
 * and a count starting at 0. The sprites are co-owned through shared_ptr, while the image and the
 * text are engine references.
 */
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine::ui { class Image; class Text; }

namespace Assets::scripts::ui {

// The run's coin counter beside the hero's coin icon.
class ScoreHUD final : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> target;
    std::shared_ptr<engine::render::Sprite> swiftailHudImage;
    std::shared_ptr<engine::render::Sprite> grapploHudImage;
    std::shared_ptr<engine::render::Sprite> skywynHudImage;
    engine::Ref<engine::ui::Text> scoreText;
    int score = 0;

    void Start() override;
    void updateScore(int _score);

    static void Register();
};

} // namespace Assets::scripts::ui
