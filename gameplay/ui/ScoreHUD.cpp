/*
 * Shows the running score beside a picture for the current hero. Start picks the picture once and
 * sets the score to 0; after that updateScore stores each new value and writes it as text.
 */
#include "gameplay/ui/ScoreHUD.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/LevelManager.h"

namespace Assets::scripts::ui {

void ScoreHUD::Start() {
    target = gameObject().GetComponent<engine::ui::Image>();
    GameManager* gm = GameManager::instance.get();
    // The picture is set only if the image and both managers exist; the score below is reset in
    // any case.
    if (auto* image = target.get(); image && gm && gm->LM) {
        switch (gm->LM->CurrentCharacter()) {
        case GameCharacter::GRAPPO: image->sprite = grapploHudImage; break;
        case GameCharacter::SKYWYN: image->sprite = skywynHudImage; break;
        case GameCharacter::SWIFTAIL: image->sprite = swiftailHudImage; break;
        // For another character the image keeps the sprite it already has.
        default: break;
        }
    }
    updateScore(0);
}

void ScoreHUD::updateScore(int _score) {
    // Stored even when there is no text to show it in.
    score = _score;
    if (auto* text = scoreText.get()) text->text = std::to_string(score);
}

void ScoreHUD::Register() {
    engine::reflect::Type<ScoreHUD>("Assets::scripts::ui::ScoreHUD")
        .Base<engine::Behaviour>()
        .Field("swiftailHudImage", &ScoreHUD::swiftailHudImage)
        .Field("grapploHudImage", &ScoreHUD::grapploHudImage)
        .Field("skywynHudImage", &ScoreHUD::skywynHudImage)
        .Field("scoreText", &ScoreHUD::scoreText)
        .Method("updateScore", &ScoreHUD::updateScore);
}

} // namespace Assets::scripts::ui
