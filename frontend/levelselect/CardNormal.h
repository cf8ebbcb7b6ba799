#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/levelselect/Card.h"
#include "frontend/levelselect/CardFrame.h"
#include "frontend/levelselect/HeroIndex.h"

// A regular level's card: picture, up to three stars, the hero's amulet, best score and the
// play button. The grid never locks a regular card.
class CardNormal final : public Card {
public:
    static constexpr engine::Color FULL_TRANSPARENT{1, 1, 1, 0};
    static constexpr engine::Color SEMI_TRANSPARENT{1, 1, 1, 0.5f};
    static constexpr engine::Color OPAQUE{1, 1, 1, 1};

    engine::Ref<CardFrame> frame;
    engine::Ref<engine::ui::Image> image;
    std::vector<engine::Ref<engine::GameObject>> stars;
    std::vector<engine::Ref<engine::ui::Image>> amulets;  // by SWIFTAIL_ID, GRAPPO_ID, SKYWYN_ID
    engine::Ref<engine::ui::Text> score;
    // The picture's two looks, as tints.
    engine::Color materialNormal{1, 1, 1, 1};
    engine::Color materialGrey{0.45f, 0.45f, 0.45f, 1};
    engine::Ref<engine::Transform> playButton;
    engine::Ref<engine::GameObject> lockedButton;
    int chapter = 0;
    bool locked = false;

    void Init(const GameLevel& gameLevel, std::shared_ptr<LevelData> levelData);
    void Reset();
    void setAmuletState(bool collected);
    void SetLocked(bool state);
    void SetActive(bool state) override;
    void OnTouchMe();
    void OnClickMe();
    void OnClickLocked();
};

// The saved amulet flag of the level's own hero.
bool HasHeroAmulet(const LevelData& record, GameCharacter hero);
// Any of the three amulet flags.
inline bool HasAnyAmulet(const LevelData& r) { return r.SwyftBonus || r.WrynBonus || r.GrapploBonus; }
// "level_select/<cover>"; logs and answers null when the picture is missing.
std::shared_ptr<engine::render::Sprite> LoadLevelPicture(const GameLevel& level);
// The press pop of a play button: up to 1.36 in 0.1 s, then 1.26 in 0.2 s.
void PopPlayButton(engine::Transform& button);
