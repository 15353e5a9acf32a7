/*
 * Keeps a golfer's total and best distance in whole units under two scoring rules. Drives of 200
 * and 180 give total 380, best 200 by adding, or total 200, best 180 by longest hit.
 */
#include "game/core/TurnInfo.h"

#include <algorithm>
#include <cmath>

namespace {
// Nearest integer, halves to the even one.
int RoundToInt(float v) {
    // In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace

void TurnInfo::SetTotalDistance(float distance) {
    int d = RoundToInt(distance);
    if (d >= bestDistance) bestDistance = d;
    totalDistance += d;
}

void TurnInfo::SetBestDistance(float distance) {
    int d = RoundToInt(distance);
    bestDistance = d;
    totalDistance = std::max(totalDistance, d);
}

void TurnInfo::Reset() {
    totalDistance = 0;
    bestDistance = 0;
    inFairwayCount = 0;
    IsFields.clear();
}
