#pragma once

namespace Engine {

// The clocks of one World. Inside a physics-step call `deltaTime` reads as the
// step and `time` as the physics time.
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    int frameCount = 0;
    int fixedStepCount = 0;
    bool inFixedStep = false;
    // Recorded for the renderer; headless runs ignore them.
    int targetFrameRate = -1;
    int vSyncCount = 1;
};

// Reads of the current World's clocks, in the style of the game's code.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float time();
float unscaledTime();
float realtimeSinceStartup();
float timeScale();
void SetTimeScale(float scale);
int frameCount();
}  // namespace Time

}  // namespace Engine
