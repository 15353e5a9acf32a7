#pragma once
#include "engine/window/DrawList.h"

namespace Engine {

class Image;
class World;

// Turns the World's UI widget tree into things to draw over the scene: every
// drawn image (as a sprite by name, filled in part when it says so) and every
// text line, canvases by sort order, lowest first, the elements of equal order
// in hierarchy order; what a scroll rect's view holds carries the view's
// rectangle on screen as its clip. Needs no window.
class UiExtractor {
public:
    static void Extract(World& world, DrawList& out);
    // The part of an image's rectangle its fill shows, as a polygon in the unit
    // square (x right, y up); empty when nothing shows.
    static std::vector<Vector2> FillShape(const Image& image);
};

}  // namespace Engine
