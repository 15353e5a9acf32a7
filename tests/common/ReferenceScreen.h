#pragma once
#include "engine/window/GameWindow.h"

// The phone's screen drawn offscreen at the 1080x1920 reference with the pictures the
// build packs (the target defines GOLF_SPRITE_ATLAS); `options` gives the rest. Shared
// by the look tests and the window benchmarks.
inline Engine::GameWindow::Options ReferenceScreen(Engine::GameWindow::Options options = {}) {
    options.width = Engine::GameWindow::kReferenceWidth;
    options.height = Engine::GameWindow::kReferenceHeight;
    options.offscreen = true;
    options.spriteAtlas = GOLF_SPRITE_ATLAS;
    return options;
}
