#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/CourseProps.h"

// A course as its content file describes it, in the course's own frame: the
// tee near the origin, the course running along +z, +x to its right side.
// One world unit is one yard.
struct CourseData {
    struct Piece {
        std::string name;
        int layer = 0;
        Engine::Vector3 center;
        Engine::Vector3 size;
        float rotationY = 0;  // degrees
        bool trigger = false;
    };
    struct Pose {
        Engine::Vector3 position;
        float rotationY = 0;
    };
    struct Marker {
        float yards = 0;
        Engine::Vector3 position;
    };
    struct Tee {
        std::string name;  // the map played on this set
        bool usable = true;
        Pose respawn;
        Engine::Vector3 golfTeePosition;
        Pose cameraPoint;
        std::optional<Engine::Vector3> fieldSpot;
        std::vector<Marker> markers;
    };

    std::filesystem::path source;
    std::string scene;
    bool alongX = false;  // the whole course turned to run along +x
    std::vector<Piece> surfaces;
    std::vector<Piece> water;
    std::vector<Piece> outOfBounds;
    std::vector<Tee> tees;
    std::vector<std::string> golfTeeModels;
    CourseProps props;
};
