#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {

class GraphicRaycaster;

class World;

// Turns pointers into UI events. Mouse and touch arrive alike as pointers, from
// the World's Input (the window feeds it) or straight through PointerDown /
// PointerMove / PointerUp. Each change is handled at once:
// - down: the topmost element under the point gets OnPointerDown (the nearest
//   object upwards that has a handler); the object that will take a drag is
//   told OnInitializePotentialDrag;
// - move: once the pointer has travelled `pixelDragThreshold` pixels from where
//   it went down, the drag starts (OnBeginDrag, then OnDrag per move) and the
//   pressed element loses its click (it gets OnPointerUp);
// - up: OnPointerUp, OnPointerClick when released over the element that took the
//   down and no drag started, then OnEndDrag.
// Handlers run on every active, enabled component of the target object.
class EventSystem : public Cloneable<EventSystem> {
public:
    int pixelDragThreshold = 10;

    // The World's event system: the one enabled most recently.
    static EventSystem* Current(World& world);
    // Pixels for a distance in centimetres on a screen of `dpi` dots per inch,
    // truncated toward zero.
    static int DragThresholdPixels(float centimetres, float dpi);

    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);

    // Every element under the point across the World's canvases, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results);
    bool IsPointerOverGameObject(int pointerId = 0) const;
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* g) { selected_ = g; }
    // Typed text for the selected input field.
    void TextInput(const std::string& utf8);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The first raycaster of each active object with its place in the
    // hierarchy walk, as of the World's structure count `raycastersAt_`.
    const std::vector<std::pair<GraphicRaycaster*, int>>& Raycasters();

    std::map<int, PointerEventData> pointers_;
    std::vector<std::pair<GraphicRaycaster*, int>> raycasters_;
    uint64_t raycastersAt_ = 0;
    bool raycastersFilled_ = false;
    Ref<GameObject> selected_;
    int inputSubscription_ = 0;
};

}  // namespace Engine
