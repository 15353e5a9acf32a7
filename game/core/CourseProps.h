/*
 * Plain data for the props of one course, with no behaviour of its own. Each prop sits in its own
 * optional, so a course without rafts differs from one whose rafts hold default values. Lanes
 * point to their raft templates by position, not by name.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

// The moving and reacting scenery a course file may place, in the course's
// own frame: the river rafts, the balloon target and the goal area.
struct CourseProps {
    struct RaftTemplate {
        std::string name;
        int layer = 0;
        Engine::Vector3 size;
    };
    struct LaneRaft {
        // Counts from 0, so reordering or removing entries of the templates list changes which
        // raft a lane means.
        int templateIndex = 0;
        float weight = 1;
    };
    struct Lane {
        Engine::Vector3 spawnPoint;
        float direction = 1;
        int minSpeed = 0, maxSpeed = 0;
        int minGap = 0, maxGap = 0;
        float interval = 1;
        std::vector<LaneRaft> rafts;
    };
    struct Rafts {
        Engine::Vector3 leftFinish, rightFinish;
        int raftsPerLane = 10;
        std::vector<RaftTemplate> templates;
        std::vector<Lane> lanes;
    };
    struct BalloonPathData {
        std::vector<Engine::Vector3> points;
        bool loop = false;
        int moveDirection = 1;
    };
    struct Balloon {
        float radius = 3;
        float speed = 1;
        float duration = 5;
        std::vector<BalloonPathData> paths;
    };
    struct GoalArea {
        Engine::Vector3 center, size;
        float rotationY = 0;
        int layer = 0;
        bool playEffectSound = true;
        bool keepConfettiPosition = false;
    };

    // Check each of these three before use; an empty one means the course has no such prop.
    std::optional<Rafts> rafts;
    std::optional<Balloon> balloon;
    std::optional<GoalArea> goalArea;
};
