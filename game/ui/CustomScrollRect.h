#pragma once
#include "engine/ui/ScrollRect.h"

// A scroll view whose flick stops as soon as it has slowed under StopSpeed
// instead of gliding out.
class CustomScrollRect : public Engine::Cloneable<CustomScrollRect, Engine::ScrollRect> {
public:
    static constexpr float StopSpeed = 100;

    CustomScrollRect() { stopSpeed = StopSpeed; }
    // Gliding; a finger held still on it is not scrolling.
    bool IsScrolling() const { return velocity().x != 0 || velocity().y != 0; }
};

