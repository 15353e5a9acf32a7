/*
 * Answers two questions about a challenge named by its entry-fee check: when its box updates and
 * whether it is open. Both switches pass the same four values to that challenge's own getter, so a
 * new challenge needs a case in each.
 */
#include "game/account/PlayerData.h"

std::optional<PlayerData::TimePoint> PlayerData::ChallengeUpdateTime(EEntryfeeCheck check) const {
    switch (check) {
        case EEntryfeeCheck::MovingBalloon:
            return GetMovingBalloonBoxUpdateTime();
        case EEntryfeeCheck::CrossTheRiver:
            return GetCrossingRiverBoxUpdateTime();
        case EEntryfeeCheck::DesertHighway:
            return GetDesertHighwayBoxUpdateTime();
        case EEntryfeeCheck::EasyWarmUp:
            return GetEasyWarmUpUpdateTime();
        // A check without a case has no time, so callers must test the result.
        default:
            return std::nullopt;
    }
}

bool PlayerData::IsChallengeOpen(EEntryfeeCheck check) const {
    switch (check) {
        case EEntryfeeCheck::MovingBalloon:
            return IsMovingBalloonBox();
        case EEntryfeeCheck::CrossTheRiver:
            return IsCrossingRiverBox();
        case EEntryfeeCheck::DesertHighway:
            return IsDesertHighwayBox();
        case EEntryfeeCheck::EasyWarmUp:
            return IsEasyWarmUp();
        default:
            return false;
    }
}
