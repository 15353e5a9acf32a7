#pragma once

namespace Engine {

class World;

// The device screen of one World: its size in pixels and its density. The
// window sets it; headless runs keep the design size of a phone.
struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 420;

    static Screen& Of(World& world);
};

}  // namespace Engine
