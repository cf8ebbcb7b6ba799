/*
 * Fills a level card from the level and its saved record, then lets it react to selection and
 * touch. Init clears the card through Reset and unlocks it before it applies the record, so a
 * missing record leaves a blank, unlocked card. The locked flag and the chapter are kept for
 * SetActive, which repaints the frame when the selection changes. A click hands the level to
 * LevelStart.
 */
#include "frontend/levelselect/CardNormal.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "frontend/levelselect/LevelStart.h"
#include "gameplay/GameManager.h"

using engine::tween::Ease;

bool HasHeroAmulet(const LevelData& record, GameCharacter hero) {
    switch (hero) {
    case GameCharacter::SWIFTAIL: return record.SwyftBonus;
    case GameCharacter::SKYWYN: return record.WrynBonus;
    case GameCharacter::GRAPPO: return record.GrapploBonus;
    }
    // A value outside the three heroes counts as no amulet.
    return false;
}

std::shared_ptr<engine::render::Sprite> LoadLevelPicture(const GameLevel& level) {
    std::string path = "level_select/";
    path += level.cover;
    auto sprite = engine::assets::Resources::Load<engine::render::Sprite>(path);
    if (!sprite) engine::Log::Warning("No level picture " + path + " for " + level.ID);
    return sprite;
}

void PopPlayButton(engine::Transform& button) {
    auto seq = engine::tween::Tweens::Sequence();
    seq->Append(engine::tween::DOScale(button, 1.36f, 0.1f)->SetEase(Ease::InBounce));
    seq->Append(engine::tween::DOScale(button, 1.26f, 0.2f)->SetEase(Ease::OutBounce));
}

void CardNormal::Init(const GameLevel& level, std::shared_ptr<LevelData> record) {
    gameLevel = level;
    levelData = std::move(record);
    // Reset reads gameLevel for the picture and the amulet slot, so the level is stored first.
    Reset();
    SetLocked(false);
    if (!levelData) return;
    // A rating of 2 lights stars 0 and 1 and turns star 2 off; a rating above the number of stars
    // lights them all.
    for (size_t k = 0; k < stars.size(); ++k)
        if (auto* star = stars[k].get()) star->SetActive(static_cast<int>(k) < levelData->StarRating);
    setAmuletState(HasHeroAmulet(*levelData, level.Character));
    if (auto* text = score.get()) text->text = std::to_string(levelData->LevelScore);
}

void CardNormal::Reset() {
    if (auto* picture = image.get(); picture && gameLevel) picture->sprite = LoadLevelPicture(*gameLevel);
    chapter = GameManager::SELECTED_CHAPTER;
    if (auto* f = frame.get()) f->SetFrame(chapter, false);
    for (auto& star : stars)
        if (auto* go = star.get()) go->SetActive(false);
    setAmuletState(false);
    if (auto* text = score.get()) text->text = std::to_string(0);
}

void CardNormal::setAmuletState(bool collected) {
    // -1 matches no slot, so without a level the amulets are all hidden.
    const int shown = gameLevel ? HeroIndex(gameLevel->Character) : -1;
    for (size_t i = 0; i < amulets.size(); ++i) {
        auto* amulet = amulets[i].get();
        if (!amulet) continue;
        const bool mine = static_cast<int>(i) == shown;
        amulet->gameObject().SetActive(mine);
        if (mine) amulet->color = collected ? OPAQUE : SEMI_TRANSPARENT;
    }
}

void CardNormal::SetLocked(bool state) {
    locked = state;
    if (auto* play = playButton.get()) play->gameObject().SetActive(!state);
    if (auto* lock = lockedButton.get()) lock->SetActive(state);
    if (auto* picture = image.get()) picture->color = state ? materialGrey : materialNormal;
    if (auto* f = frame.get()) f->SetLocked(state);
}

void CardNormal::SetActive(bool state) {
    if (auto* f = frame.get()) f->SetFrame(chapter, state);
    // SetFrame has just put the chapter's background back, so the grey is applied again. The play
    // button's scale is left alone while the card is locked.
    if (locked) {
        if (auto* f = frame.get()) f->SetLocked(true);
        return;
    }
    if (auto* play = playButton.get())
        engine::tween::DOScale(*play, state ? 1.f : 0.f, 0.2f)->SetEase(Ease::OutBounce);
}

void CardNormal::OnTouchMe() {
    if (auto* play = playButton.get()) PopPlayButton(*play);
}

void CardNormal::OnClickMe() {
    // While a start is pending, a further click sends neither another analytics event nor another
    // request.
    if (!gameLevel || LevelStart::IsPending()) return;
    LevelStart::SendSelectAnalytics(*gameLevel);
    LevelStart::Request(*gameLevel);
}

void CardNormal::OnClickLocked() { SendMessageUpwards("ScrollToLastLevelToPlay"); }
