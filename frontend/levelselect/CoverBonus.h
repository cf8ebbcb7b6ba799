#pragma once
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider2D.h"
#include "frontend/levelselect/Cover.h"

// The hero's bonus level at the end of the row: a locked panel with the amulet progress,
// an unlocked panel that plays the level, and the unlock animation between them.
class CoverBonus final : public Cover {
public:
    engine::Ref<engine::Transform> progressBar;  // the fill; its local x follows the progress
    engine::Ref<engine::GameObject> panelUnlocked, panelLocked, bonusInfoPanel, unlockAnim;
    engine::Ref<engine::physics::Collider2D> LockedButtonCollider;
    engine::Ref<engine::render::SpriteRenderer> AmuletIconContainer;
    std::shared_ptr<engine::render::Sprite> AmuletIconSwiftail, AmuletIconGrappo, AmuletIconSkywyn;
    std::shared_ptr<engine::assets::Prefab> BonusUnlockAnimTemplate;

    // `hero` is not used: the icon follows the selected hero.
    void init(GameCharacter hero, float unlockProgress);
    void PlayBonusUnlock();
    void handleBonusAnimationComplete();
    void setSelectableState(bool selectable) override;
    void CoverLoadLevel() override;
};

// The bonus cover's unlock animation: the hero's bonus picture, a panel made for the
// animation, and the object to show once the animation's end event has come.
class CoverBonusUnlockAnimation final : public engine::Behaviour {
public:
    using CompleteHandler = Brackenfold::MulticastEvent<>;

    std::shared_ptr<engine::assets::Prefab> UnlockCanvasPanelTemplate;
    engine::Ref<engine::GameObject> UnlockCanvas;
    engine::Ref<engine::GameObject> showOnComplete;
    engine::Ref<engine::anim::Animator> animator;
    bool completed = false;
    engine::Ref<engine::render::SpriteRenderer> CoverDisplay;
    CompleteHandler OnCompleted;

    void StartAnim(engine::GameObject* onCompleteShow);
    void HandleAnimationComplete();
    void Update() override;
};
