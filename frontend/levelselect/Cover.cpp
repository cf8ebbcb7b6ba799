/*
 * Shows one level in the flow and starts it on request. reset puts the cover in its blank state,
 * locked or open, and setup builds on that with a saved record. Afterwards setActiveState and
 * updateState follow the flow as covers pass the centre. Being locked, being active and having
 * been in view are separate flags that these steps read.
 */
#include "frontend/levelselect/Cover.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/tween/Shortcuts.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/LevelStart.h"

using engine::tween::Ease;

void Cover::reset(bool unlockNow) {
    // Worked out before setAmuletState runs below, which does nothing while this is false.
    _hasBonusAmulets = bonusSwiftail || bonusGrappo || bonusSkywyn;
    lockedButton = GetComponentInChildren<Assets::scripts::ui::LevelLockedButton>(true);
    if (auto* start = GetComponentInChildren<Assets::scripts::ui::LevelSelectButton>(true)) start->SettingsPane = SettingsPane;
    LoadPicture();
    locked = !unlockNow;
    // Draws the frame as active whatever _isActive says; updateState later draws it by the real
    // flag.
    if (auto* frame = coverFrame.get()) frame->setFrame(true, ChapterOne(), !unlockNow);
    setLockedState();
    for (auto& star : stars)
        if (auto* go = star.get()) go->SetActive(false);
    setAmuletState(false);
    if (auto* text = score.get()) text->text = std::to_string(0);
}

void Cover::ShowPicture() {
    if (_pictureShown) return;
    // Set before the call, since LoadPicture does nothing while it is false.
    _pictureShown = true;
    LoadPicture();
}

void Cover::LoadPicture() {
    if (!_pictureShown) return;
    if (auto* display = CoverDisplay.get(); display && gameLevel) display->sprite = LoadLevelPicture(*gameLevel);
}

void Cover::setup(const LevelData& record) {
    // A saved record unlocks the cover whatever state it had; the blanked stars, amulet and score
    // are then filled in.
    reset(true);
    for (size_t k = 0; k < stars.size(); ++k)
        if (auto* go = stars[k].get()) go->SetActive(static_cast<int>(k) < record.StarRating);
    if (gameLevel) setAmuletState(HasHeroAmulet(record, gameLevel->Character));
    if (auto* text = score.get()) text->text = std::to_string(record.LevelScore);
    LoadPicture();
    setLockedState();
}

void Cover::setLockedState() {
    if (auto* start = startButton.get()) start->SetActive(!locked);
    if (auto* display = CoverDisplay.get()) display->set_materialColor(locked ? coverGreyscaleShader : engine::Color::white());
}

void Cover::setAmuletState(bool collected) {
    if (!_hasBonusAmulets || !gameLevel) return;
    const std::pair<engine::Ref<engine::render::SpriteRenderer>*, GameCharacter> amulets[] = {
        {&bonusSwiftail, GameCharacter::SWIFTAIL}, {&bonusGrappo, GameCharacter::GRAPPO}, {&bonusSkywyn, GameCharacter::SKYWYN}};
    for (auto& [ref, hero] : amulets) {
        auto* renderer = ref->get();
        if (!renderer) continue;
        const bool mine = hero == gameLevel->Character;
        renderer->gameObject().SetActive(mine);
        if (mine) renderer->color = collected ? opaque : semiTransparent;
    }
}

void Cover::setActiveState(bool active) {
    // The flow calls this for its covers on each position update; without this check an unlocked
    // cover would start another scale tween each time.
    if (_isActive == active) return;
    _isActive = active;
    updateState();
}

// Unlocked and active grows the start button to 1.2, locked and active shows the tap area, and
// inactive hides the tap area and shrinks an unlocked cover's start button to 0.
void Cover::updateState() {
    auto* start = startButton.get();
    auto* lockedArea = lockedButton.get();
    if (_isActive && !locked) {
        if (lockedArea) lockedArea->gameObject().SetActive(false);
        if (start) engine::tween::DOScale(start->transform(), 1.2f, 0.2f)->SetEase(Ease::OutBounce);
    } else if (_isActive) {
        if (lockedArea) lockedArea->gameObject().SetActive(true);
    } else {
        if (!locked && start) engine::tween::DOScale(start->transform(), 0.f, 0.2f)->SetEase(Ease::OutBounce);
        if (lockedArea) lockedArea->gameObject().SetActive(false);
    }
    if (auto* frame = coverFrame.get()) frame->setFrame(_isActive, ChapterOne(), locked);
}

void Cover::setSelectableState(bool selectable) {
    // Only the collider is switched, so the button stays visible while a drag blocks taps.
    if (auto* start = startButton.get())
        if (auto* collider = start->GetComponent<engine::physics::BoxCollider2D>()) collider->set_enabled(selectable);
}

bool Cover::SettingsOpen() const {
    auto* pane = SettingsPane.get();
    return pane && pane->activeInHierarchy();
}

void Cover::CoverLoadLevel() {
    if (SettingsOpen() || !gameLevel || LevelStart::IsPending()) return;
    LevelStart::SendSelectAnalytics(*gameLevel);
    LevelStart::Request(*gameLevel);
}

void Cover::CoverHandleSelectLockedLevel() { OnSelected.Raise(this); }
