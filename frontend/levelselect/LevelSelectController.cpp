/*
 * Runs the level select screen from state held in GameManager. Start copies the selected chapter,
 * fills the grid for the chosen hero and subscribes to the promo tool and to language changes;
 * OnDestroy undoes those subscriptions. Paging goes through ChangeChapter, which writes the new
 * chapter back to GameManager::SELECTED_CHAPTER. The background and title read that shared value
 * and not the member chapter, so it has to be stored before they are refreshed.
 */
#include "frontend/levelselect/LevelSelectController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "crosspromotion/CrossPromotionalToolManager.h"
#include "framework/Services.h"
#include "frontend/levelselect/HeroIndex.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/DataManager.h"
#include "localisation/CMS.h"

namespace {
constexpr const char* SCREEN_PREFIX[] = {"Standard_Level_Select_", "Super_Level_Select_", "Mystery_Level_Select_"};
constexpr const char* TITLE_KEY[] = {"STANDARD_LEVELS", "SUPER_LEVELS", "MYSTERY_LEVELS", "MOON_PACK"};
}

void LevelSelectController::Start() {
    levelDataCollection = &DataManager::LDC();
    chapter = GameManager::SELECTED_CHAPTER;
    const GameCharacter hero = GameManager::userSelectedCharacter;
    if (auto* holder = itemHolder.get()) holder->Init(chapter, GameManager::GetCharacterLevels(hero), *levelDataCollection);
    SetBackground(hero);
    // SCREEN_PREFIX has three entries, so chapter 3 skips this block and keeps the previous screen
    // name, with no event.
    if (chapter >= 0 && chapter < 3) {
        const std::string screen = SCREEN_PREFIX[chapter] + GameManager::GetActiveCharacterString();
        GameManager::CurrentActiveScreen = screen;
        GameManager::TrackEvent("app_screen", "Screen", screen);
    }
    if (auto* tool = Orvex::CrossPromotion::CrossPromotionalToolManager::Instance()) {
        _tool = tool;
        _toolOpened = tool->PromoToolOpened.Add(this, &LevelSelectController::PromoToolOpened);
        _toolClosed = tool->PromoToolClosed.Add(this, &LevelSelectController::PromoToolClosed);
    }
    if (auto* cms = Brackenfold::Services::CMS())
        _languageListener = cms->EventLanguageChanged.Add(this, &LevelSelectController::SetChapterTitleText);
}

void LevelSelectController::OnDestroy() {
    // Zero means no subscription was made, as when Start found no CMS.
    if (auto* cms = Brackenfold::Services::CMS(); cms && _languageListener) cms->EventLanguageChanged.Remove(_languageListener);
    _languageListener = 0;
    // The tool's manager outlives screens; its accessor would make a new one, so only a live one is asked.
    if (auto* tool = _tool.get()) {
        tool->PromoToolOpened.Remove(_toolOpened);
        tool->PromoToolClosed.Remove(_toolClosed);
    }
}

void LevelSelectController::ChangeChapter(int direction) {
    // The wrap jumps to an end and is not a modulo: with 4 chapters, 3 + 1 gives 0 and 0 - 1 gives
    // 3, but 3 + 2 also gives 0.
    int next = chapter + direction;
    if (next < 0) next = maxChapters - 1;
    else if (next >= maxChapters) next = 0;
    auto* holder = itemHolder.get();
    // The chapter moves on only when the holder accepts the change; otherwise both copies stay,
    // and the refresh below shows the old chapter again.
    if (holder && holder->ChangeChapter(next, direction)) {
        chapter = next;
        GameManager::SELECTED_CHAPTER = next;
    }
    SetBackground(GameManager::userSelectedCharacter);
}

void LevelSelectController::SetBackground(GameCharacter hero) {
    const int c = GameManager::SELECTED_CHAPTER;
    // A chapter outside 0 to 3 gives no list, and HeroEntry may give no sprite; either way the
    // present image stays.
    auto* list = c == 0 || c == 1 ? &backgroundsChapter2 : c == 2 ? &backgroundsChapter3 : c == 3 ? &backgroundsChapter4 : nullptr;
    if (list)
        if (auto* sprite = HeroEntry(*list, hero))
            if (auto* image = background.get()) image->sprite = *sprite;
    SetChapterTitleText();
}

void LevelSelectController::SetChapterTitleText() {
    const int c = GameManager::SELECTED_CHAPTER;
    // Keeps the index inside the four TITLE_KEY entries.
    if (c < 0 || c > 3) return;
    auto* cms = Brackenfold::Services::CMS();
    auto* text = chapterText.get();
    if (cms && text) text->text = cms->GetText(TITLE_KEY[c]);
}

void LevelSelectController::ShowBonusCTAPanel() {
    auto* panel = bonusInfoPanel.get();
    // The hint can arrive twice at once (from the grid and up the hierarchy); the second
    // must not store "Bonus_How_To" as the screen to go back to.
    const bool alreadyShown = panel && panel->activeInHierarchy();
    DataManager::LDC().setAdvertisedBonusLevel(GameManager::userSelectedCharacter);
    DataManager::saveLevelDataCollection();
    if (panel) panel->SetActive(true);
    // A repeat while the panel is up still saves the advertised hero, but stops before the screen
    // name.
    if (alreadyShown) return;
    storedScreen = GameManager::CurrentActiveScreen;
    GameManager::CurrentActiveScreen = "Bonus_How_To";
    GameManager::TrackEvent("app_screen", "Screen", "Bonus_How_To");
}

void LevelSelectController::CloseBonusInfo() {
    GameManager::CurrentActiveScreen = storedScreen;
    if (auto* panel = bonusInfoPanel.get()) panel->SetActive(false);
}

void LevelSelectController::PromoToolOpened() {
    if (auto* go = blockade.get()) go->SetActive(true);
}

void LevelSelectController::PromoToolClosed() {
    if (auto* go = blockade.get()) go->SetActive(false);
}
