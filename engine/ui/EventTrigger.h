#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Binds pointer events of its object to calls set in the scene (or listeners added in code).
// It takes every pointer event it lists, drags included, so a trigger on an element inside a
// scroll view keeps the drag from the scroll view, as any drag handler would.
class EventTrigger final : public Behaviour,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    UiEvent<> pointerEnter;
    UiEvent<> pointerExit;
    UiEvent<> pointerDown;
    UiEvent<> pointerUp;
    UiEvent<> pointerClick;
    UiEvent<> beginDrag;
    UiEvent<> drag;
    UiEvent<> endDrag;

    void OnPointerEnter(PointerEventData&) override { pointerEnter.Invoke(); }
    void OnPointerExit(PointerEventData&) override { pointerExit.Invoke(); }
    void OnPointerDown(PointerEventData&) override { pointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { pointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { pointerClick.Invoke(); }
    void OnBeginDrag(PointerEventData&) override { beginDrag.Invoke(); }
    void OnDrag(PointerEventData&) override { drag.Invoke(); }
    void OnEndDrag(PointerEventData&) override { endDrag.Invoke(); }
};

} // namespace engine::ui
