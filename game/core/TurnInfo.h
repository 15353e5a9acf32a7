#pragma once
#include <vector>

// A golfer's score record of one game.
class TurnInfo {
public:
    // One entry per finished shot: true when it ended in the field.
    std::vector<bool> IsFields;
    int totalDistance = 0;
    int bestDistance = 0;
    int inFairwayCount = 0;

    int TotalDistance() const { return totalDistance; }
    int BestDistance() const { return bestDistance; }

    // The AddOn rule: drives add up; the longest is the best.
    void SetTotalDistance(float distance);
    // The LongHit rule: the longest drive is the score; the last is the best.
    void SetBestDistance(float distance);
    void Reset();
};
