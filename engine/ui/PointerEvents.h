#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// What the event system knows about one pointer (the mouse is pointer 0, fingers go by their id) when it
// sends an event. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};                    // moved since the previous event of this pointer
    Vector2 pressPosition{0, 0};            // where it went down
    Vector2 scrollDelta{0, 0};              // wheel notches of a scroll event (see IScrollHandler)
    GameObject* pointerPress = nullptr;     // what took the press (gets the up and, if released over it, the click)
    GameObject* rawPointerPress = nullptr;  // what was hit when it went down
    GameObject* pointerEnter = nullptr;     // what it is over now
    GameObject* pointerDrag = nullptr;      // what receives the drag
    float clickTime = 0;                    // unscaled time of the last click
    int clickCount = 0;                     // consecutive quick clicks on the same object
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
};

// Interfaces a behaviour implements to hear the pointer. An event goes to the object under the pointer, or
// to its nearest ancestor that has an enabled behaviour implementing the interface.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Down and up on the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Enter and exit go to every object between the one under the pointer and the nearest one that stays
// under it, so a parent does not hear an exit when the pointer moves onto its child.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// Sent on press to the object that would receive a drag (a scroll view stops gliding here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

// A drag begins once a pressed pointer has moved past the event system's drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// Released over this object at the end of a drag.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

// The mouse wheel turned with the pointer over this object; eventData.scrollDelta holds the notches (y > 0
// turned up, away from the player).
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

// The event system's current selection (the focused input field) changed to or from this object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
