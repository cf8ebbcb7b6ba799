#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "gameplay/progress/GameLevel.h"
#include "gameplay/progress/LevelData.h"

namespace engine::ui { class Image; class Text; }

namespace Assets::scripts::ui {

// The end-of-level pane: hidden far off screen until the stage ends, then shown with this
// run's stars, amulet and score counting up (regular levels) or just the count-up (bonus
// levels). The record it shows has been saved before.
class EndLevelPane final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::ui::Image> bonusItem1;  // GRAPPO's amulet
    engine::Ref<engine::ui::Image> bonusItem2;  // SWIFTAIL's
    engine::Ref<engine::ui::Image> bonusItem3;  // SKYWYN's
    engine::Ref<engine::ui::Text> score;
    engine::Ref<engine::ui::Text> scoreHigh;
    engine::Ref<engine::ui::Text> scoreBonus;
    engine::Ref<engine::ui::Text> scoreBonusHigh;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Color semiTransparent{1, 1, 1, 0.5f};
    engine::Color opaque{1, 1, 1, 1};
    engine::Vector3 hiddenPos{5000000, 1, 1};
    engine::Vector3 visiblePos{0, 0, 0};
    bool tweening = false;
    engine::tween::SequencePtr mySequence;
    engine::Ref<engine::GameObject> DefaultContent;
    engine::Ref<engine::GameObject> BonusContent;
    engine::Ref<engine::GameObject> BonusCharactersSwiftail2, BonusCharactersGrappo2, BonusCharactersSkywyn2;
    engine::Ref<engine::GameObject> BonusCharactersSwiftail3, BonusCharactersGrappo3, BonusCharactersSkywyn3;
    engine::Ref<engine::GameObject> Cover;
    int animatedCount = 0;

    void Awake() override;
    void OnDestroy() override;

    void renderPane(LevelData _levelData, GameLevel level);
    void reset();
    void tweenUpdate();
    void showCover();

    static void Register();

private:
    void trackResult(const LevelData& data, const GameLevel& level);

    engine::Ref<engine::ui::Text> _countText;  // `score`, or `scoreBonus` once a bonus level showed
};

} // namespace Assets::scripts::ui
