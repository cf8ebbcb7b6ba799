/*
 * Builds one horizontal row of level cards for the selected hero's chapter and decides which card
 * belongs in the middle of the screen. Init clears the old row, filters the levels, gives each
 * card a slot and ends in PickInitialCard, which may move the strip at once. Indexes here are
 * places in the card list, not in the level list, so a leading chapter card shifts the levels by
 * one. TargetFor turns such an index into selectedItem and destPosX, and the jump, scroll and
 * drag-end paths share it.
 */
#include "frontend/levelselect/ItemsScroller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "frontend/levelselect/CardBonus.h"
#include "frontend/levelselect/CardNormal.h"
#include "frontend/levelselect/LevelSelectController.h"
#include "gameplay/GameManager.h"
#include "gameplay/progress/DataManager.h"
#include "gameplay/progress/LevelCatalogue.h"

namespace {
// Distance between the centres of neighbouring slots: 750 + 50 = 800.
constexpr float kPitch = ItemsScroller::ITEM_SIZE + ItemsScroller::GAP;
bool HasBonusLevel(int chapter) { return chapter == 1 || chapter == 2; }
} // namespace

void ItemsScroller::Init(int chapterNr, std::span<const GameLevel> gameLevels, LevelDataCollection& collection) {
    // The old cards must go first, because place() takes each new slot from cards.size().
    Clear();
    chapter = chapterNr;
    allGameLevels.assign(gameLevels.begin(), gameLevels.end());
    // Only the address is kept, so the collection must outlive its use here; Clear does not reset
    // it.
    levelDataCollection = &collection;
    const GameCharacter hero = GameManager::userSelectedCharacter;
    characterLevelsCompleted = collection.areCharacterLevelsComplete(hero, chapter);
    characterAmuletsCollected = collection.areCharacterAmuletsCollected(hero, chapter);
    hasUnlockedBonus = collection.hasUnlockedBonus(hero, chapter);
    const float w = static_cast<float>(engine::input::Screen::width());
    const float h = static_cast<float>(engine::input::Screen::height());
    // Width in units of a 1080-high screen: 2560 by 1440 pixels gives 1080 / 1440 * 2560 = 1920. A
    // zero height falls back to 1920 instead of dividing.
    screenWidth = h > 0 ? 1080.f / h * w : 1920.f;
    if (chapter >= 0 && chapter <= 2) {
        levels.clear();
        for (const GameLevel& level : allGameLevels)
            if (level.chapterid == LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(chapter)]) levels.push_back(level);
    }

    // The margin lets the first and last cards reach the centre. At width 1920 it is (1920 - 750)
    // / 2 = 585, so slot 0 lies at 585 + 375 = 960 and slot 1 at 1760.
    const float margin = (screenWidth - ITEM_SIZE) / 2;
    auto place = [&](engine::GameObject* go) {
        engine::Transform& t = go->transform();
        const float x = margin + ITEM_SIZE / 2 + kPitch * static_cast<float>(cards.size());
        const engine::Vector3 p{x, -540, t.localPosition().z};
        t.SetLocalPosition(p);
        if (auto* card = go->GetComponent<Card>()) card->position = p;
        cards.emplace_back(&t);
    };
    if (HasBonusLevel(chapter)) {
        const size_t which = static_cast<size_t>(chapter - 1);
        if (which < CardChapterTemplates.size())
            if (engine::GameObject* go = MakeCard(CardChapterTemplates[which], "chapter")) place(go);
    }
    int amulets = 0;
    for (const GameLevel& level : levels) {
        auto record = levelDataCollection->FindLevelData(level.ID);
        // A level counts once however many amulets it has; the sum feeds the bonus card's
        // progress.
        if (record && HasAnyAmulet(*record)) ++amulets;
        engine::GameObject* go = MakeCard(CardNormalTemplate, "regular");
        // A missing template or content would fail alike for each further level, so the loop stops
        // after one logged error.
        if (!go) break;
        if (auto* card = go->GetComponent<CardNormal>()) card->Init(level, record);
        place(go);
    }
    if (HasBonusLevel(chapter)) {
        // The loop has no break, so the last bonus level matching the chapter is used; with no
        // match there is no bonus card.
        const GameLevel* bonus = nullptr;
        for (const GameLevel& level : GameManager::GetCharacterBonusLevels(hero))
            if (level.chapterid == LevelCatalogue::CHAPTER_IDS[static_cast<size_t>(chapter)]) bonus = &level;
        if (engine::GameObject* go = bonus ? MakeCard(CardBonusTemplate, "bonus") : nullptr) {
            const float progress = levels.empty() ? 0.f : static_cast<float>(amulets) / static_cast<float>(levels.size());
            if (auto* card = go->GetComponent<CardBonus>())
                card->Init(*bonus, levelDataCollection->FindLevelData(bonus->ID), hasUnlockedBonus, progress);
            place(go);
        }
    }
    // The cards stand at the strip's origin; their slots live on in Card::position.
    for (auto& ref : cards) {
        engine::Transform& t = *ref.get();
        const float z = t.localPosition().z;
        t.SetLocalPosition({0, 0, z});
        t.SetPosition({0, 0, t.position().z});
    }
    if (auto* strip = content.get())
        if (auto* rt = strip->GetComponent<engine::ui::RectTransform>()) {
            // Three cards at a margin of 585 make 1170 + 2250 + 100 = 3520. The max keeps an empty
            // row from subtracting a gap.
            const float n = static_cast<float>(cards.size());
            rt->SetSizeWithCurrentAnchors(0, 2 * margin + n * ITEM_SIZE + std::max(0.f, n - 1) * GAP);
        }
    if (auto* strip = content.get()) prevPosX = strip->localPosition().x;
    PickInitialCard();
}

// The cases run by priority: a bonus unlock that is due, then the bonus announcement, then the
// next level to play. With the levels complete and neither bonus case due, the strip stays where
// it is.
void ItemsScroller::PickInitialCard() {
    const GameCharacter hero = GameManager::userSelectedCharacter;
    const int last = static_cast<int>(cards.size()) - 1;
    if (HasBonusLevel(chapter)) {
        if (characterAmuletsCollected && !hasUnlockedBonus) {
            // The unlock is saved and the flag set before the animation starts, so a later call
            // does not take this branch again.
            DataManager::saveUnlockedChapterBonus(hero, chapter);
            hasUnlockedBonus = true;
            GotoItem(last);
            if (auto* bonus = dynamic_cast<CardBonus*>(CardAt(last))) bonus->PlayUnlockAnim();
            return;
        }
        if (characterLevelsCompleted && levelDataCollection && !levelDataCollection->hasAdvertisedBonusLevel(hero)) {
            GotoItem(last);
            if (auto* controller = engine::GameObject::FindObjectOfType<LevelSelectController>())
                controller->ShowBonusCTAPanel();
            return;
        }
    }
    if (characterLevelsCompleted) return;
    int target = FirstUnplayed();
    if (target < 0) target = last;
    const GameLevel* played = DataManager::getLastLevelPlayed(hero, chapter);
    int playedIndex = played ? IndexOfLevel(played->ID) : -1;
    if (!played && !levels.empty()) playedIndex = IndexOfLevel(levels.front().ID);
    // The last played card wins only if it lies more than one before the target: with target 5,
    // played 4 stays at 5 but played 2 goes to 2.
    if (playedIndex >= 0 && playedIndex < target - 1) target = playedIndex;
    GotoItem(target);
}

engine::GameObject* ItemsScroller::MakeCard(const std::shared_ptr<engine::assets::Prefab>& prefab, const char* what) {
    auto* parent = content.get();
    if (!prefab || !parent) {
        engine::Log::Error(std::string("ItemsScroller on ") + name() + ": no " + what + " card template or content");
        return nullptr;
    }
    return engine::scene::Instantiate(*prefab, parent);
}

// Gives null for an index out of range, a destroyed card or an object without a Card, so callers
// may pass the -1 of a failed search.
Card* ItemsScroller::CardAt(int index) const {
    if (index < 0 || index >= static_cast<int>(cards.size())) return nullptr;
    auto* t = cards[static_cast<size_t>(index)].get();
    return t ? t->GetComponent<Card>() : nullptr;
}

int ItemsScroller::FirstUnplayed() const {
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        Card* card = CardAt(i);
        // Without a collection, the first card that has a level counts as unplayed.
        if (card && card->gameLevel && !(levelDataCollection && levelDataCollection->FindLevelData(card->gameLevel->ID)))
            return i;
    }
    return -1;
}

int ItemsScroller::IndexOfLevel(const std::string& id) const {
    for (int i = 0; i < static_cast<int>(cards.size()); ++i)
        if (Card* card = CardAt(i); card && card->gameLevel && card->gameLevel->ID == id) return i;
    return -1;
}

bool ItemsScroller::TargetFor(int index) {
    Card* card = CardAt(index);
    if (!card) return false;
    selectedItem = index;
    // Strip x that brings the slot to mid-screen: at width 1920, slot 1 gives 960 - 1760 = -800.
    destPosX = screenWidth / 2 - card->position.x;
    return true;
}

void ItemsScroller::GotoItem(int index) {
    if (!TargetFor(index)) return;
    if (auto* strip = content.get()) {
        engine::Vector3 p = strip->localPosition();
        p.x = destPosX;
        strip->SetLocalPosition(p);
    }
}

void ItemsScroller::ScrollToItem(int index) { TargetFor(index); }

void ItemsScroller::ScrollToLastLevelToPlay() { TargetFor(FirstUnplayed()); }

void ItemsScroller::SelectItemHandler(int index) {
    selectedItem = index;
    if (onSelectItem) onSelectItem(index);
}

void ItemsScroller::StartDrag() {
    dragged = true;
    if (onDragStart) onDragStart(-1);
}

void ItemsScroller::EndDrag() {
    dragged = false;
    auto* strip = content.get();
    const float stripX = strip ? strip->localPosition().x : 0;
    // Slots are 800 apart, so within the row the nearest is at most 400 away. If the strip is 1000
    // or more beyond either end, no card wins and selectedItem keeps its value.
    float best = 1000;
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
        Card* card = CardAt(i);
        if (!card) continue;
        const float d = std::fabs(card->position.x + stripX - screenWidth / 2);
        if (d < best) {
            best = d;
            selectedItem = i;
        }
    }
    const int last = static_cast<int>(cards.size()) - 1;
    // The step starts from the nearest card just found, and the bounds keep it inside the row.
    if (dragDx > 15 && selectedItem < last) ++selectedItem;
    else if (dragDx < -15 && selectedItem > 0) --selectedItem;
    TargetFor(selectedItem);
}

void ItemsScroller::Clear() {
    for (auto& ref : cards)
        if (auto* t = ref.get()) engine::GameObject::Destroy(&t->gameObject());
    cards.clear();
}
