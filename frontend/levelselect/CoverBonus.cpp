/*
 * Runs the bonus cover's locked and unlocked panels and the animation between them. init picks the
 * panel from the progress. PlayBonusUnlock opens the unlocked panel and hands it to a new
 * CoverBonusUnlockAnimation, which hides it again until its end event. That event only raises a
 * flag; the animation's next Update shows the panel and removes what was made for the animation.
 */
#include "frontend/levelselect/CoverBonus.h"

#include <sstream>

#include "audio/Sounds.h"
#include "audio/game/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "frontend/levelselect/LevelStart.h"
#include "gameplay/GameManager.h"

void CoverBonus::init(GameCharacter, float p) {
    std::ostringstream line;
    line << "BONUS COVER : " << p;
    engine::Log::Info(line.str());
    const bool open = p >= 1;
    if (!open)
        if (auto* bar = progressBar.get()) {
            // The fill slides with the progress: 0 puts it at x -660, 0.5 at 0.5 * 550 - 660 =
            // -385, and it nears -110 as p approaches 1. y is forced to 0 and z is kept.
            engine::Vector3 at = bar->localPosition();
            bar->SetLocalPosition({p * 550 - 660, 0, at.z});
        }
    if (auto* go = panelLocked.get()) go->SetActive(!open);
    if (auto* go = panelUnlocked.get()) go->SetActive(open);
    if (auto* icon = AmuletIconContainer.get()) {
        switch (GameManager::userSelectedCharacter) {
        case GameCharacter::SWIFTAIL: icon->sprite = AmuletIconSwiftail; break;
        case GameCharacter::SKYWYN: icon->sprite = AmuletIconSkywyn; break;
        case GameCharacter::GRAPPO: icon->sprite = AmuletIconGrappo; break;
        }
    }
}

void CoverBonus::PlayBonusUnlock() {
    if (auto* go = panelLocked.get()) go->SetActive(false);
    if (auto* go = panelUnlocked.get()) go->SetActive(true);
    // Has an effect only if the cover has already been in view; otherwise ShowPicture loads the
    // picture later.
    LoadPicture();
    // Without a template the unlocked panel, already shown, simply stays.
    if (!BonusUnlockAnimTemplate) {
        engine::Log::Warning("CoverBonus on " + name() + ": no unlock animation template");
        return;
    }
    engine::GameObject* made = engine::scene::Instantiate(*BonusUnlockAnimTemplate, &transform());
    if (auto* anim = made ? made->GetComponent<CoverBonusUnlockAnimation>() : nullptr) anim->StartAnim(panelUnlocked.get());
}

void CoverBonus::handleBonusAnimationComplete() {
    if (auto* go = panelUnlocked.get()) go->SetActive(true);
}

void CoverBonus::setSelectableState(bool selectable) {
    Cover::setSelectableState(selectable);
    if (auto* collider = LockedButtonCollider.get()) collider->set_enabled(selectable);
}

void CoverBonus::CoverLoadLevel() {
    if (SettingsOpen()) return;
    // The visible panel decides here, not the locked flag: while the locked panel is on, the call
    // opens the info panel instead of the level.
    if (auto* lockedPanel = panelLocked.get(); lockedPanel && lockedPanel->activeSelf()) {
        if (auto* info = bonusInfoPanel.get()) info->SetActive(true);
        return;
    }
    if (gameLevel && !LevelStart::IsPending()) LevelStart::Request(*gameLevel);
}

void CoverBonusUnlockAnimation::StartAnim(engine::GameObject* onCompleteShow) {
    // Indexed by the enum's numeric value, so this order must match GameCharacter; the range check
    // below leaves the picture alone for other values.
    static constexpr const char* PICTURES[] = {"level_select/levelselect_bonus_swiftail", "level_select/levelselect_bonus_skywyn",
                                               "level_select/levelselect_bonus_grappo"};
    const int hero = static_cast<int>(GameManager::userSelectedCharacter);
    if (auto* display = CoverDisplay.get(); display && hero >= 0 && hero < 3)
        display->sprite = engine::assets::Resources::Load<engine::render::Sprite>(PICTURES[hero]);
    showOnComplete = onCompleteShow;
    if (onCompleteShow) onCompleteShow->SetActive(false);
    if (UnlockCanvasPanelTemplate) UnlockCanvas = engine::scene::Instantiate(*UnlockCanvasPanelTemplate, &transform());
    if (auto* a = animator.get()) a->SetTrigger("Unlock");
}

void CoverBonusUnlockAnimation::HandleAnimationComplete() { completed = true; }

void CoverBonusUnlockAnimation::Update() {
    if (!completed) return;
    completed = false;
    if (auto* go = showOnComplete.get()) go->SetActive(true);
    if (auto* canvas = UnlockCanvas.get()) engine::GameObject::DestroyImmediate(canvas);
    // Its own object goes at the end of this frame: freeing it inside its own Update is unsafe.
    engine::GameObject::Destroy(&gameObject());
}
