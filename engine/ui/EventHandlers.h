#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine::ui {

// One pointer (a finger; the mouse is finger 0) as the event system sees it. Positions are
// logical screen pixels from the bottom-left, y up. Handlers get it by reference for the
// duration of the call only.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;               // movement since the last frame
    Vector2 pressPosition;
    Vector3 worldPosition;       // under the main camera, for hits on world colliders
    Ref<GameObject> pointerEnter;       // what the pointer is over
    Ref<GameObject> pointerPress;       // what took the press (a down or click handler)
    Ref<GameObject> rawPointerPress;    // what was hit at the press
    Ref<GameObject> pointerDrag;        // what takes the drag
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
};

// Interfaces a component implements to take pointer events; the event system calls the
// live components of the object hit, or of its nearest ancestor that has a handler.
class IPointerEnterHandler { public: virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(PointerEventData&) = 0; };
class IPointerExitHandler { public: virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(PointerEventData&) = 0; };
class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData&) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData&) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData&) = 0; };
// Called at the press on the object that will take the drag (before any threshold).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData&) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData&) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData&) = 0; };

} // namespace engine::ui

namespace engine::ui {

// Selection: the event system's selected object gets these when it changes (input fields
// take the keyboard while selected).
class ISelectHandler { public: virtual ~ISelectHandler() = default; virtual void OnSelect() = 0; };
class IDeselectHandler { public: virtual ~IDeselectHandler() = default; virtual void OnDeselect() = 0; };

// Keyboard input meant for the selected element.
struct TextInputEvent {
    enum class Kind { Text, Backspace, Submit } kind = Kind::Text;
    std::string text;   // UTF-8, Kind::Text
};
class ITextInputHandler { public: virtual ~ITextInputHandler() = default; virtual void OnTextInput(const TextInputEvent&) = 0; };

} // namespace engine::ui
