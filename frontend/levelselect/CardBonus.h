#pragma once
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/levelselect/Card.h"
#include "frontend/levelselect/CardFrame.h"

// A chapter's bonus level card: a locked side with the amulet progress bar and an unlocked
// side that plays the level; turns unlocked once through its unlock animation.
class CardBonus final : public Card {
public:
    engine::Ref<CardFrame> frame;
    engine::Ref<engine::GameObject> contentLocked, contentUnlocked, contentUnlockAnim;
    std::vector<std::shared_ptr<engine::render::Sprite>> amulets;  // by SWIFTAIL_ID, GRAPPO_ID, SKYWYN_ID
    engine::Ref<engine::ui::Image> amulet, amulet2;
    engine::Ref<engine::ui::RectTransform> progressBar;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::Text> score;
    engine::Ref<engine::Transform> playButton;
    int chapter = 0;
    bool locked = false;
    float progress = 0;

    void Init(const GameLevel& gameLevel, std::shared_ptr<LevelData> levelData, bool unlocked, float progress);
    void SetLocked(bool state);
    void SetActive(bool state) override;
    void PlayUnlockAnim();
    void UnlockAnimEndHandler();
    void OnTouchMe();
    void OnClickMe();
    void OnClickLocked();
};

// On the unlock animation inside a bonus card; its end event calls OnUnlockAnimEnd.
class CardBonusUnlockAnim final : public engine::Behaviour {
public:
    void OnUnlockAnimEnd();
};
