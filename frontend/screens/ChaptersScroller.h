#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "frontend/screens/ChaptersCard.h"

// The chapter carousel: a strip of cards that a scroll view drags sideways; at the end of a
// drag it eases to the card nearest the centre (one further on a flick). Cards near the
// centre are drawn larger and on top. Beside the scroll view on its object, it takes the
// drag's begin and end as StartDrag and EndDrag.
class ChaptersScroller final : public engine::Behaviour,
                               public engine::ui::IBeginDragHandler,
                               public engine::ui::IEndDragHandler {
public:
    using EventScroller = std::function<void(int)>;
    static constexpr float ITEM_SIZE = 650;
    static constexpr float GAP = 50;

    EventScroller onSelectItem, onPosition, onDragStart;

    engine::Ref<engine::Transform> content;
    engine::Ref<engine::GameObject> CardChapter1, CardChapter2, CardChapter3;
    std::vector<engine::Ref<engine::Transform>> cards;
    int selectedItem = 0;
    float screenWidth = 1920;
    bool dragged = false;
    float destPosX = 0;
    float prevPosX = 0;
    float dragDx = 0;

    void Init();
    void Update() override;
    void GotoItem(int index);
    void ScrollToItem(int index);
    void SelectItemHandler(int index);
    void StartDrag();
    void EndDrag();
    void Clear();
    void OnBeginDrag(engine::ui::PointerEventData&) override { StartDrag(); }
    void OnEndDrag(engine::ui::PointerEventData&) override { EndDrag(); }

private:
    ChaptersCard* CardAt(int index) const;
    // destPosX for the card at `index`; false when there is no such card.
    bool TargetFor(int index);
};
