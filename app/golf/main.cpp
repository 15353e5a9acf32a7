#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/scene/World.h"

// For now the game runs headless: an empty World stepped on a virtual clock.
int main(int argc, char** argv) {
    int frames = 300;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::atoi(argv[i + 1]);

    Engine::World world({.name = "golf"});
    int lastSecond = -1;
    for (int i = 0; i < frames; ++i) {
        world.Step(1.f / 60.f);
        int second = static_cast<int>(world.time.time);
        if (second != lastSecond) {
            lastSecond = second;
            std::printf("t=%ds frame=%d physics steps=%d\n", second, world.time.frameCount,
                        world.time.fixedStepCount);
        }
    }
    world.Quit();
    return 0;
}
