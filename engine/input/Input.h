#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class World;

enum class PointerPhase { Began, Moved, Stationary, Ended };

// One finger or the mouse's primary button; the mouse is pointer id 0.
struct Pointer {
    int id = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 pressPosition;  // where it went down
    Vector2 deltaPosition;  // since the previous frame
    PointerPhase phase = PointerPhase::Began;
};

// What the UI's event system hears of every pointer change, as it happens.
struct PointerInput {
    enum class Kind { Down, Move, Up } kind;
    int id;
    Vector2 position;
};

// The device input of one World. The window (or a test) feeds pointers and the
// back key; game code reads them. Changes of a frame stay readable until the
// end of that frame (after LateUpdate).
class Input : public WorldSystem {
public:
    explicit Input(World&) {}
    int Order() const override { return 1000; }  // clears after every other system
    void LateFrame(float) override;

    // Feeding.
    void PointerDown(int id, Vector2 position);
    void PointerMove(int id, Vector2 position);
    void PointerUp(int id, Vector2 position);
    // The device back key (Escape on desktop).
    void PressBackKey() { backKeyLatched_ = true; }

    // Reading. Pointers held or released this frame, in the order they went down.
    int touchCount() const { return static_cast<int>(pointers_.size()); }
    const Pointer& GetTouch(int index) const { return pointers_.at(static_cast<size_t>(index)); }
    const Pointer* FindPointer(int id) const;
    // The primary pointer (the first one down) as the mouse button.
    bool GetMouseButton() const;
    bool GetMouseButtonDown() const { return primaryDownThisFrame_; }
    bool GetMouseButtonUp() const { return primaryUpThisFrame_; }
    Vector2 mousePosition() const { return lastPrimaryPosition_; }
    // A back-key press waits, latched, for its first reader, which takes it; so a
    // press between two physics steps is seen exactly once.
    bool TakeBackKey() {
        bool pressed = backKeyLatched_;
        backKeyLatched_ = false;
        return pressed;
    }
    bool backKeyPending() const { return backKeyLatched_; }

    Event<const PointerInput&> pointerChanged;

private:
    Pointer* Find(int id);
    std::vector<Pointer> pointers_;
    std::vector<int> endedThisFrame_;
    int primaryId_ = -1;
    bool primaryDownThisFrame_ = false;
    bool primaryUpThisFrame_ = false;
    Vector2 lastPrimaryPosition_;
    bool backKeyLatched_ = false;
};

}  // namespace Engine
