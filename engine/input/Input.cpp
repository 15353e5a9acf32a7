/*
 * Keeps the list of touches of a World and derives mouse-button state from one of them, the
 * primary. Down, Move and Up update the stored pointer and flags first and raise pointerChanged
 * last, so listeners see the new state. LateFrame then drops ended touches and resets the
 * per-frame changes, so it must run after the frame's readers.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/World.h"

namespace Engine {

Screen& Screen::Of(World& world) {
    return world.Statics<Screen>();
}

// Skips ended touches, which stay listed until LateFrame; FindPointer returns those as well.
Pointer* Input::Find(int id) {
    for (auto& p : pointers_)
        if (p.id == id && p.phase != PointerPhase::Ended) return &p;
    return nullptr;
}

const Pointer* Input::FindPointer(int id) const {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::PointerDown(int id, Vector2 position) {
    if (Find(id)) PointerUp(id, position);  // a lost release: end the old touch first
    // A touch that ended this frame under the same id is replaced by the new one.
    std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
    Pointer p;
    p.id = id;
    p.position = p.pressPosition = position;
    p.phase = PointerPhase::Began;
    pointers_.push_back(p);
    // -1 means no primary, so ids must not be negative. If the primary lifts while a second finger
    // stays down, that finger is not promoted; the next new press is.
    if (primaryId_ < 0) {
        primaryId_ = id;
        primaryDownThisFrame_ = true;
        lastPrimaryPosition_ = position;
    }
    pointerChanged.Invoke({PointerInput::Kind::Down, id, position});
}

void Input::PointerMove(int id, Vector2 position) {
    Pointer* p = Find(id);
    if (!p) return;  // moves of a pointer that is not down (mouse hover) are not touches
    p->deltaPosition += position - p->position;
    p->position = position;
    // A touch pressed this frame stays Began even when it moves.
    if (p->phase != PointerPhase::Began) p->phase = PointerPhase::Moved;
    if (id == primaryId_) lastPrimaryPosition_ = position;
    pointerChanged.Invoke({PointerInput::Kind::Move, id, position});
}

void Input::PointerUp(int id, Vector2 position) {
    Pointer* p = Find(id);
    if (!p) return;
    p->deltaPosition += position - p->position;
    p->position = position;
    p->phase = PointerPhase::Ended;
    if (id == primaryId_) {
        primaryUpThisFrame_ = true;
        lastPrimaryPosition_ = position;
        primaryId_ = -1;
    }
    pointerChanged.Invoke({PointerInput::Kind::Up, id, position});
}

bool Input::GetMouseButton() const {
    return primaryId_ >= 0;
}

void Input::LateFrame(float) {
    std::erase_if(pointers_, [](const Pointer& p) { return p.phase == PointerPhase::Ended; });
    for (auto& p : pointers_) {
        p.phase = PointerPhase::Stationary;
        p.deltaPosition = {};
    }
    primaryDownThisFrame_ = false;
    primaryUpThisFrame_ = false;
}

}  // namespace Engine
