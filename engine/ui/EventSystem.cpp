/*
 * Turns raw pointer input into press, drag, click and release calls on UI objects. While enabled,
 * it listens to the World's Input; each pointer has an entry in pointers_ from its Down to its Up,
 * and that entry carries the press and drag targets between events. Every event raycasts through
 * the canvases' raycasters and takes the topmost hit. Handlers run in the middle of these methods
 * and may re-enter them, which is why entries are looked up again or copied.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"

namespace Engine {

namespace {
// One list per World, in the order the systems were enabled; the last one is current, and
// disabling it hands the role back to the one before.
struct EventSystems {
    std::vector<EventSystem*> enabled;
};
}  // namespace

EventSystem* EventSystem::Current(World& world) {
    auto& list = world.Statics<EventSystems>().enabled;
    return list.empty() ? nullptr : list.back();
}

// There are 2.54 centimetres to an inch: 0.5 cm at 160 dpi is 31.49, truncated to 31 pixels. A
// zero, negative or NaN product gives 0.
int EventSystem::DragThresholdPixels(float centimetres, float dpi) {
    double px = static_cast<double>(centimetres) * dpi / 2.54;
    if (!(px > 0)) return 0;
    return static_cast<int>(std::trunc(px));
}

void EventSystem::OnEnable() {
    world().Statics<EventSystems>().enabled.push_back(this);
    Input& input = world().GetSystem<Input>();
    // The callback captures this object, so OnDisable must remove it through the stored
    // subscription.
    inputSubscription_ = input.pointerChanged.Add([this](const PointerInput& p) {
        switch (p.kind) {
            case PointerInput::Kind::Down:
                PointerDown(p.id, p.position);
                break;
            case PointerInput::Kind::Move:
                PointerMove(p.id, p.position);
                break;
            case PointerInput::Kind::Up:
                PointerUp(p.id, p.position);
                break;
        }
    });
}

void EventSystem::OnDisable() {
    std::erase(world().Statics<EventSystems>().enabled, this);
    // Looks the system up without creating it, since there is nothing to unsubscribe from if it
    // does not exist.
    if (Input* input = world().TryGetSystem<Input>())
        input->pointerChanged.Remove(inputSubscription_);
    inputSubscription_ = 0;
    // Pointers held while the system goes away end without clicks.
    pointers_.clear();
}

// The list is rebuilt only after the World's structure has changed. Each raycaster is paired with
// its object's running number in the hierarchy walk, so later objects get higher numbers.
const std::vector<std::pair<GraphicRaycaster*, int>>& EventSystem::Raycasters() {
    World& w = world();
    if (raycastersFilled_ && raycastersAt_ == w.structureChanges()) return raycasters_;
    // Stacking between canvases of equal sort order follows the hierarchy.
    int order = 0;
    raycasters_.clear();
    w.VisitObjects([&](GameObject& g) {
        ++order;
        if (auto* r = g.GetComponent<GraphicRaycaster>()) raycasters_.push_back({r, order});
        return true;
    });
    raycastersAt_ = w.structureChanges();
    raycastersFilled_ = true;
    return raycasters_;
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) {
    // Root canvases must have their current size before any rectangle is tested.
    Canvas::UpdateCanvasesOnce(world());
    std::vector<std::pair<GraphicRaycaster*, int>> raycasters;
    for (const auto& entry : Raycasters())
        if (entry.first->isActiveAndEnabled()) raycasters.push_back(entry);
    // Hits are appended: entries the caller already had stay in front, unsorted, and only the new
    // ones are ordered.
    size_t first = results.size();
    for (auto& [r, canvasOrder] : raycasters) {
        size_t before = results.size();
        r->Raycast(e.position, results);
        for (size_t i = before; i < results.size(); ++i) results[i].canvasOrder = canvasOrder;
    }
    std::vector<RaycastResult> all(results.begin() + static_cast<long>(first), results.end());
    GraphicRaycaster::SortTopmostFirst(all);
    std::copy(all.begin(), all.end(), results.begin() + static_cast<long>(first));
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    PointerEventData e;
    e.position = screenPosition;
    std::vector<RaycastResult> results;
    RaycastAll(e, results);
    return results;
}

// Answers from the pointer's latest raycast. Entries exist only while a pointer is held, so an
// unpressed pointer gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerCurrentRaycast.isValid();
}

void EventSystem::PointerDown(int id, Vector2 position) {
    // A second Down without an Up first finishes the old press, with its release calls and
    // possibly a click.
    if (pointers_.count(id)) PointerUp(id, position);
    PointerEventData& e = pointers_[id];
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = position;
    std::vector<RaycastResult> hits;
    RaycastAll(e, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    GameObject* over = e.pointerCurrentRaycast.gameObject;
    e.pointerEnter = over;
    e.eligibleForClick = true;
    e.clickTime = world().time.unscaledTime;

    // Pressing elsewhere leaves a focused text field.
    if (GameObject* sel = selected_.Get(); sel && sel != over) {
        if (auto* field = sel->GetComponent<InputField>(); field && field->isFocused())
            field->DeactivateInputField();
    }

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, e, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not presses still has to be remembered, or PointerUp would
    // have nothing to compare with.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // The handler may have ended this pointer (a nested Up); look it up again.
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerEventData& ev = it->second;
    ev.pointerPress = pressed;
    ev.rawPointerPress = over;
    // The drag target is fixed at the press, so later moves reach it even when the pointer has
    // left it.
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    ev.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, ev, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::PointerMove(int id, Vector2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerEventData& e = it->second;
    e.delta = position - e.position;
    e.position = position;
    std::vector<RaycastResult> hits;
    RaycastAll(e, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();

    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
        // Squared lengths avoid a square root: with a threshold of 10, a move of (6, 8) gives 100
        // >= 100 and starts the drag. Distance is measured from the press position, so slow
        // movement adds up.
        bool far = (e.pressPosition - position).SqrMagnitude() >= threshold * threshold;
        if (!e.useDragThreshold || far) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
            // Set after the call, so OnBeginDrag still sees dragging as false.
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // A drag takes the press away from a different element: no click follows.
    if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    ExecuteEvents::Execute<IDragHandler>(drag, e, &IDragHandler::OnDrag);
}

void EventSystem::PointerUp(int id, Vector2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Handled on a copy: a handler may start a new press with the same id.
    PointerEventData e = it->second;
    // Erased before any handler runs, so a nested Up for this id finds nothing and returns.
    pointers_.erase(it);
    e.delta = position - e.position;
    e.position = position;
    std::vector<RaycastResult> hits;
    RaycastAll(e, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = e.pointerCurrentRaycast.gameObject;

    GameObject* press = e.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, e, &IPointerUpHandler::OnPointerUp);
    // Press and release may hit different objects as long as both lead to the same click handler.
    // A pressed object that is not that handler gets its release but no click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (press && press == clickHandler && e.eligibleForClick) {
        e.clickCount = 1;
        ExecuteEvents::Execute<IPointerClickHandler>(press, e,
                                                     &IPointerClickHandler::OnPointerClick);
    }
    e.eligibleForClick = false;
    // The drag ends after the release and click calls, and its handler still sees dragging as
    // true.
    if (GameObject* drag = e.pointerDrag.Get(); drag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, e, &IEndDragHandler::OnEndDrag);
    e.dragging = false;
}

// Text is dropped when nothing is selected or the selected object has no InputField.
void EventSystem::TextInput(const std::string& utf8) {
    GameObject* sel = selected_.Get();
    if (!sel) return;
    if (auto* field = sel->GetComponent<InputField>()) field->TypeText(utf8);
}

}  // namespace Engine
