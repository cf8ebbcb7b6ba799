#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "gameplay/progress/GameLevel.h"
#include "gameplay/progress/LevelDataCollection.h"

class Card;

// The older level list: one row of cards on a strip that a scroll view drags sideways, eased
// to the nearest card at the end of a drag (one further on a flick). In the two chapters with
// a bonus level a chapter card leads the row and the bonus card ends it. It answers the
// locked card's "ScrollToLastLevelToPlay". It has no per-frame step: the strip moves only
// by GotoItem and the scroll view, and the other moves only set the target (destPosX);
// nothing measures dragDx, so a drag's end picks the nearest card.
class ItemsScroller final : public engine::Behaviour,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IEndDragHandler {
public:
    using EventScroller = std::function<void(int)>;
    static constexpr float ITEM_SIZE = 750;
    static constexpr float GAP = 50;

    EventScroller onSelectItem, onPosition, onDragStart;

    engine::Ref<engine::Transform> content;
    std::shared_ptr<engine::assets::Prefab> CardNormalTemplate;
    std::shared_ptr<engine::assets::Prefab> CardBonusTemplate;
    // Element 0 leads chapter 1's row, element 1 chapter 2's.
    std::vector<std::shared_ptr<engine::assets::Prefab>> CardChapterTemplates;
    std::vector<engine::Ref<engine::Transform>> cards;
    int selectedItem = 0;
    float screenWidth = 1920;
    bool dragged = false;
    float destPosX = 0;
    float prevPosX = 0;
    float dragDx = 0;

    int chapter = 0;
    std::vector<GameLevel> allGameLevels;
    std::vector<GameLevel> levels;
    LevelDataCollection* levelDataCollection = nullptr;
    bool characterLevelsCompleted = false;
    bool characterAmuletsCollected = false;
    bool hasUnlockedBonus = false;

    void Init(int chapter, std::span<const GameLevel> gameLevels, LevelDataCollection& collection);
    void GotoItem(int index);
    void ScrollToItem(int index);
    void SelectItemHandler(int index);
    void StartDrag();
    void EndDrag();
    void Clear();
    // The target becomes the first card whose level has no saved record.
    void ScrollToLastLevelToPlay();
    void ShowLastLevelPlayed() {}
    void OnBeginDrag(engine::ui::PointerEventData&) override { StartDrag(); }
    void OnEndDrag(engine::ui::PointerEventData&) override { EndDrag(); }
    void OnDestroy() override { Clear(); }

private:
    Card* CardAt(int index) const;
    bool TargetFor(int index);
    engine::GameObject* MakeCard(const std::shared_ptr<engine::assets::Prefab>& prefab, const char* what);
    // Index of the first card with a level and no saved record, else -1.
    int FirstUnplayed() const;
    int IndexOfLevel(const std::string& id) const;
    void PickInitialCard();
};
