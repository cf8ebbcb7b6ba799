/*
 * Lays out the chapter's level cards as a grid and swaps the grid when the chapter changes.
 * SetupLevelList does the whole rebuild: it removes the old cards, refreshes the completion flags,
 * makes and places the new cards, then starts SlideIn. When that slide ends, the holder accepts
 * chapter changes again and ShowNextLevelToPlay starts the pulse and any bonus step. ChangeChapter
 * puts a slide-out before the same rebuild, and switchingChapters guards the whole sequence; it
 * starts out true, so changes are refused until the first slide-in is over.
 */
#include "frontend/levelselect/LevelItemHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Shortcuts.h"
#include "frontend/levelselect/CardBonus.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/LevelSelectController.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelCatalogue.h"

using engine::tween::Ease;

namespace {
bool HasBonusLevel(int chapter) { return chapter == 1 || chapter == 2; }
}

void LevelItemHolder::Init(int chapterNr, std::span<const GameLevel> gameLevels, LevelDataCollection& collection) {
    // The full list is copied so that a later chapter change can filter it again without the
    // caller. The collection is held by address only and must outlive its use here.
    allGameLevels.assign(gameLevels.begin(), gameLevels.end());
    chapter = chapterNr;
    levelDataCollection = &collection;
    const float w = static_cast<float>(engine::input::Screen::width());
    const float h = static_cast<float>(engine::input::Screen::height());
    screenWidth = h > 0 ? 1080.f / h * w : 1920.f;
    SetupLevelList(chapter);
}

void LevelItemHolder::SetupLevelList(int chapterNr) {
    chapter = chapterNr;
    // Init relies on this call to drop the old cards; after ChangeChapter's slide-out the list is
    // already empty.
    RemoveLevelList();
    const GameCharacter hero = GameManager::userSelectedCharacter;
    if (levelDataCollection) {
        // The three flags belong to one hero and chapter, so each rebuild asks for them again.
        characterLevelsCompleted = levelDataCollection->areCharacterLevelsComplete(hero, chapter);
        characterAmuletsCollected = levelDataCollection->areCharacterAmuletsCollected(hero, chapter);
        hasUnlockedBonus = levelDataCollection->hasUnlockedBonus(hero, chapter);
    }
    cards.clear();
    if (chapter >= 0 && chapter < static_cast<int>(LevelCatalogue::CHAPTER_IDS.size())) {
        levels.clear();
        for (const GameLevel& level : allGameLevels)
            if (level.chapterid == LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(chapter)]) levels.push_back(level);
    }

    // The first chapter's first level is the tutorial, which gets no card.
    const size_t first = chapter == 0 ? 1 : 0;
    int amulets = 0, regular = 0;
    for (size_t i = first; i < levels.size(); ++i) {
        engine::GameObject* go = MakeCard(CardNormalTemplate, "regular");
        if (!go) break;
        auto record = GetLevelData(levels[i].ID);
        if (auto* card = go->GetComponent<CardNormal>()) card->Init(levels[i], record);
        cards.emplace_back(&go->transform());
    }
    // Counts over the levels rather than the cards, so the bonus progress does not depend on how
    // many cards could be made.
    for (const GameLevel& level : levels) {
        ++regular;
        if (auto record = GetLevelData(level.ID); record && HasAnyAmulet(*record)) ++amulets;
    }
    const int n = static_cast<int>(cards.size());
    // Cards fill the top row first, and a quarter of the count shifts each row about the centre.
    // With 8 cards, half is 4 and quarter 2, so card 5 gets row 1, column 1: x = (1 - 2) * 250 =
    // -250, y = 175 - 350 = -175.
    const int half = n / 2, quarter = n / 4;
    for (int j = 0; j < n; ++j) {
        // A single card makes half 0; the test avoids dividing by it and leaves the card in row 0.
        const int r = half > 0 ? j / half : 0;
        const int c = j - half * r;
        engine::Transform& t = *cards[static_cast<size_t>(j)].get();
        t.SetLocalPosition({static_cast<float>(c - quarter) * ITEM_SIZE_X, 175 - static_cast<float>(r) * ITEM_SIZE_Y,
                            t.localPosition().z});
    }

    if (HasBonusLevel(chapter)) {
        const GameLevel* bonus = nullptr;
        for (const GameLevel& level : GameManager::GetCharacterBonusLevels(hero))
            if (level.chapterid == LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(chapter)]) bonus = &level;
        engine::GameObject* go = bonus ? MakeCard(CardBonusTemplate, "bonus") : nullptr;
        if (go) {
            engine::Transform& t = go->transform();
            t.SetLocalPosition({0, -420, t.localPosition().z});
            // Share of levels with at least one amulet, such as 3 of 8 = 0.375; a chapter without
            // levels gives 0.
            const float progress = regular > 0 ? static_cast<float>(amulets) / static_cast<float>(regular) : 0.f;
            if (auto* card = go->GetComponent<CardBonus>())
                card->Init(*bonus, GetLevelData(bonus->ID), hasUnlockedBonus, progress);
            // Joins the list only after the grid is placed, so it neither takes a grid cell nor
            // shifts the others, yet is removed with them.
            cards.emplace_back(&t);
        }
    }
    SlideIn();
}

engine::GameObject* LevelItemHolder::MakeCard(const std::shared_ptr<engine::assets::Prefab>& prefab, const char* what) {
    auto* parent = content.get();
    if (!prefab || !parent) {
        engine::Log::Error(std::string("LevelItemHolder on ") + name() + ": no " + what + " card template or content");
        return nullptr;
    }
    return engine::scene::Instantiate(*prefab, parent);
}

void LevelItemHolder::SlideIn() {
    auto* strip = content.get();
    if (!strip) return;
    engine::Vector3 p = strip->position();
    // The new grid enters from the side opposite the exit: with direction 1 the old one leaves
    // towards -50 and the new one starts at 50.
    p.x = static_cast<float>(switchDirection) * 50;
    strip->SetPosition(p);
    // The slide may outlast this component, so the callback holds a Ref and checks it before use.
    engine::Ref<LevelItemHolder> self(this);
    engine::tween::DOMoveX(*strip, 0, 0.3f)->SetEase(Ease::OutSine)->OnComplete([self] {
        if (auto* holder = self.get()) {
            holder->switchingChapters = false;
            holder->ShowNextLevelToPlay();
        }
    });
}

void LevelItemHolder::RemoveLevelList() {
    for (auto& ref : cards) {
        auto* t = ref.get();
        if (!t) continue;
        // The pulse on the next level loops without end, so tweens are stopped before their
        // transform is destroyed.
        engine::tween::Tweens::KillTweensOf(*t, true);
        engine::GameObject::Destroy(&t->gameObject());
    }
    cards.clear();
}

bool LevelItemHolder::ChangeChapter(int newChapter, int direction) {
    // A request during a running change is dropped, not queued, and the caller learns this from
    // the false result.
    if (switchingChapters) return false;
    switchingChapters = true;
    // Stored before the slide because the callback reads the chapter from the holder when the old
    // grid is out.
    chapter = newChapter;
    switchDirection = direction;
    auto* strip = content.get();
    if (!strip) {
        SetupLevelList(chapter);
        return true;
    }
    engine::Ref<LevelItemHolder> self(this);
    engine::tween::DOMoveX(*strip, -50.f * static_cast<float>(direction), 0.2f)->SetEase(Ease::InSine)->OnComplete([self] {
        if (auto* holder = self.get()) {
            holder->RemoveLevelList();
            holder->SetupLevelList(holder->chapter);
        }
    });
    return true;
}

void LevelItemHolder::ShowNextLevelToPlay() {
    for (auto& ref : cards) {
        auto* t = ref.get();
        auto* card = t ? t->GetComponent<Card>() : nullptr;
        if (!card || !card->gameLevel) continue;
        if (levelDataCollection && levelDataCollection->hasPlayedLevel(*card->gameLevel)) continue;
        const engine::Vector3 s = t->localScale();
        // The pulse swings around the card's own size: from a scale of 1 it starts at 0.98 and
        // runs to 1.05 and back. Only the first unplayed card gets it, hence the break.
        t->SetLocalScale({s.x * 0.98f, s.y * 0.98f, s.z * 0.98f});
        engine::tween::DOScale(*t, 1.05f * s.x, 1)->SetLoops(-1, engine::tween::LoopType::Yoyo);
        break;
    }
    if (!HasBonusLevel(chapter) || !levelDataCollection) return;
    // A due unlock takes precedence over the announcement, so at most one of them starts per call.
    if (characterAmuletsCollected && !hasUnlockedBonus) {
        ShowBonusUnlockAnimation();
    } else if (characterLevelsCompleted && !levelDataCollection->hasAdvertisedBonusLevel(GameManager::userSelectedCharacter)) {
        ShowBonusCTAPanel();
    }
}

CardBonus* LevelItemHolder::BonusCard() const {
    for (auto& ref : cards)
        if (auto* t = ref.get())
            if (auto* card = t->GetComponent<CardBonus>()) return card;
    return nullptr;
}

void LevelItemHolder::ShowBonusUnlockAnimation() {
    const GameCharacter hero = GameManager::userSelectedCharacter;
    // Saving and setting the flag do not depend on the card: the unlock is recorded even if there
    // is no bonus card to animate.
    DataManager::saveUnlockedChapterBonus(hero, chapter);
    hasUnlockedBonus = true;
    CardBonus* bonus = BonusCard();
    if (bonus && bonus->gameLevel && GetCardIndex(*bonus->gameLevel) >= 0) bonus->PlayUnlockAnim();
}

void LevelItemHolder::ShowBonusCTAPanel() {
    if (auto* controller = engine::GameObject::FindObjectOfType<LevelSelectController>()) controller->ShowBonusCTAPanel();
}

int LevelItemHolder::GetCardIndex(const GameLevel& level) const {
    for (size_t i = 0; i < cards.size(); ++i) {
        auto* t = cards[i].get();
        auto* card = t ? t->GetComponent<Card>() : nullptr;
        // Levels are matched by ID, so the argument need not be the same object that the card
        // refers to.
        if (card && card->gameLevel && card->gameLevel->ID == level.ID) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<LevelData> LevelItemHolder::GetLevelData(const std::string& id) const {
    return levelDataCollection ? levelDataCollection->FindLevelData(id) : nullptr;
}

void LevelItemHolder::OnDestroy() { RemoveLevelList(); }
