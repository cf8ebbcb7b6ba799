#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/MulticastEvent.h"
#include "frontend/levelselect/CoverButtons.h"
#include "frontend/levelselect/CoverFrame.h"
#include "gameplay/progress/GameLevel.h"
#include "gameplay/progress/LevelData.h"

// One level's cover in the cover flow: its picture, stars, amulet and best score, a start
// button while unlocked and active, a tap area while locked.
class Cover : public engine::Behaviour {
public:
    using OnSelectedHandler = Brackenfold::MulticastEvent<Cover*>;

    std::optional<GameLevel> gameLevel;
    engine::Ref<engine::GameObject> startButton;
    engine::Ref<Assets::scripts::ui::LevelLockedButton> lockedButton;
    engine::Ref<engine::render::TextMesh> score;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Ref<engine::render::SpriteRenderer> bonusSwiftail, bonusGrappo, bonusSkywyn;
    engine::Ref<engine::render::SpriteRenderer> CoverDisplay;
    // The engine draws the greyscale look as this material tint.
    engine::Color coverGreyscaleShader{0.45f, 0.45f, 0.45f, 1};
    engine::Ref<CoverFrame> coverFrame;
    engine::Ref<engine::GameObject> SettingsPane;
    engine::Color opaque{1, 1, 1, 1};
    engine::Color semiTransparent{1, 1, 1, 0.5f};
    engine::Color fullTransparent{1, 1, 1, 0};
    bool locked = true;
    bool _isActive = false;
    bool _hasBonusAmulets = false;
    OnSelectedHandler OnSelected;
    // Scene values that nothing reads.
    std::string levelId;
    std::shared_ptr<engine::render::Sprite> onSprite, offSprite;
    bool unlockOverride = false;
    int index = 0;

    void reset(bool unlockNow);
    void setup(const LevelData& record);
    void setLockedState();
    void setAmuletState(bool collected);
    void updateState();
    // Loads the picture the first time the cover comes into view; a cover out of view keeps
    // none, so opening the flow decodes only the covers it shows.
    void ShowPicture();
    bool pictureShown() const { return _pictureShown; }

    virtual void setActiveState(bool active);
    virtual void setSelectableState(bool selectable);
    virtual void CoverLoadLevel();
    virtual void CoverHandleSelectLockedLevel();

protected:
    bool SettingsOpen() const;
    // (Re)loads the picture of a cover that has been in view; nothing before that.
    void LoadPicture();
    bool _pictureShown = false;
    bool ChapterOne() const { return gameLevel && gameLevel->chapterid.empty(); }
};
