#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace Engine {

class GameObject;
class Graphic;

// One element under a screen point, as the hit test reports it.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    std::string tag;       // the object's tag, for callers that sort hits by kind
    int sortingOrder = 0;  // of the canvas that stacks it
    int canvasOrder = 0;   // hierarchy order of its root canvas, for equal sort orders
    int depth = 0;         // hierarchy order inside the canvas; later draws on top
    Vector2 screenPosition;
    bool isValid() const { return gameObject != nullptr; }
};

// The state of one pointer as the UI event system tracks it between its down
// and up, handed to every handler.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the down
    Ref<GameObject> rawPointerPress;  // the object hit at the down
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

// Handler interfaces, implemented by components beside the elements.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace Engine
