#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

// A look-around camera for the course view: dragging sideways turns the view
// about the tee, dragging up and down walks it along the course.
class FreeCamera : public Engine::Cloneable<FreeCamera> {
public:
    Engine::Vector3 pivot;  // the tee
    float courseYaw = 0;    // degrees: the way the course runs
    float yaw = 0;          // degrees from the course line
    float maxYaw = 75;
    float along = 0;  // yards walked down the course
    float maxAlong = 600;
    float distance = 12;            // behind the focus point
    float height = 6;               // above the pivot
    float lookAhead = 60;           // the view aims this far beyond the focus
    float degreesPerPixel = 0.12f;  // on the 1080-wide reference screen
    float yardsPerPixel = 0.6f;

    // Puts the camera where the settings say.
    void Apply();
    void Start() override { Apply(); }
    void Update() override;
};
