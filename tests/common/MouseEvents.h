#pragma once
#include <SDL.h>

// A left-button mouse event at window pixel (x, y), as a person's mouse makes it.
inline SDL_Event MouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Pushes one for the window's next event pump.
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e = MouseEvent(type, x, y);
    SDL_PushEvent(&e);
}
