#pragma once
#include "engine/window/SceneStyle.h"

// How the course looks in the window: surfaces coloured by their layer,
// water, out-of-bounds borders, the yard markers, the golfer, the tee and the
// aim arrow at the tee set.
struct GolfSceneStyle {
    static Engine::SceneStyle Make();
};
