/*
 * Runs a bonus level's tile in its locked and unlocked looks. Init copies the level and fills the
 * side that shows; later clicks either request the level through LevelStart or send a message up
 * the hierarchy. The locked flag, changed through SetLocked, decides which content is visible and
 * whether SetActive scales the play button.
 */
#include "frontend/levelselect/CardBonus.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Shortcuts.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/HeroIndex.h"
#include "frontend/levelselect/LevelStart.h"
#include "gameplay/GameManager.h"

void CardBonus::Init(const GameLevel& level, std::shared_ptr<LevelData> record, bool unlocked, float p) {
    gameLevel = level;
    levelData = std::move(record);
    progress = p;
    if (auto* picture = image.get()) picture->sprite = LoadLevelPicture(level);
    // Kept so that SetActive later draws the frame for this same chapter, even if the selection
    // has changed.
    chapter = GameManager::SELECTED_CHAPTER;
    if (auto* f = frame.get()) f->SetFrame(chapter, false);
    SetLocked(!unlocked);
    if (auto* anim = contentUnlockAnim.get()) anim->SetActive(false);
    if (unlocked) {
        // Without a record the score text keeps what it had.
        if (levelData)
            if (auto* text = score.get()) text->text = std::to_string(levelData->LevelScore);
        return;
    }
    if (auto* sprite = HeroEntry(amulets, level.Character)) {
        if (auto* a = amulet.get()) a->sprite = *sprite;
        if (auto* a = amulet2.get()) a->sprite = *sprite;
    }
    if (auto* bar = progressBar.get()) {
        engine::Vector2 at = bar->anchoredPosition();
        // Progress moves the bar across 550 units: 0 gives -660, 0.5 gives -385 and 1 gives -110.
        // It is not clamped here.
        at.x = progress * 550 - 660;
        bar->set_anchoredPosition(at);
    }
}

void CardBonus::SetLocked(bool state) {
    locked = state;
    if (auto* go = contentLocked.get()) go->SetActive(state);
    if (auto* go = contentUnlocked.get()) go->SetActive(!state);
}

void CardBonus::SetActive(bool state) {
    if (!locked)
        if (auto* play = playButton.get())
            engine::tween::DOScale(*play, state ? 1.f : 0.f, 0.2f)->SetEase(engine::tween::Ease::OutBounce);
    if (auto* f = frame.get()) f->SetFrame(chapter, state);
}

void CardBonus::PlayUnlockAnim() {
    SetLocked(false);
    if (auto* anim = contentUnlockAnim.get()) anim->SetActive(true);
}

void CardBonus::UnlockAnimEndHandler() {
    if (auto* anim = contentUnlockAnim.get()) anim->SetActive(false);
}

void CardBonus::OnTouchMe() {
    if (auto* play = playButton.get()) PopPlayButton(*play);
}

void CardBonus::OnClickMe() {
    // A click while a start is pending is dropped before it can send analytics again.
    if (!gameLevel || LevelStart::IsPending()) return;
    LevelStart::SendSelectAnalytics(*gameLevel);
    LevelStart::Request(*gameLevel);
}

void CardBonus::OnClickLocked() { SendMessageUpwards("ShowBonusCTAPanel"); }

// Reaches CardBonus::UnlockAnimEndHandler by its name, so renaming that method means changing this
// string.
void CardBonusUnlockAnim::OnUnlockAnimEnd() { SendMessageUpwards("UnlockAnimEndHandler"); }
