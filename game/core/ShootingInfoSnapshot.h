#pragma once
#include <cmath>

#include "engine/net/WireStream.h"
#include "game/core/EBallFlightType.h"

namespace Vantor {

// The shot record: the only thing the shooting device sends about a shot.
// Both devices fly their own copy of the ball from it. 29 bytes on the wire,
// fields in this order.
struct ShootingInfoSnapshot : Engine::Net::WireFields<ShootingInfoSnapshot> {
    static constexpr int WireSize = 29;

    EBallFlightType flightType = EBallFlightType::None;
    bool isPerfect = false;
    float velocityX = 0, velocityY = 0, velocityZ = 0;
    float forceX = 0;  // sideways wind term
    float forceY = 0;  // curve power
    float forceZ = 0;  // head or tail wind term

    template <class S>
    constexpr void Wire(S& s) {
        s(flightType, isPerfect, velocityX, velocityY, velocityZ, forceX, forceY, forceZ);
    }
    bool operator==(const ShootingInfoSnapshot&) const = default;

    // A flight type the swing can give and no NaN or infinity anywhere.
    bool IsWellFormed() const {
        const int type = static_cast<int>(flightType);
        return type >= static_cast<int>(EBallFlightType::None) &&
               type <= static_cast<int>(EBallFlightType::Slice) && std::isfinite(velocityX) &&
               std::isfinite(velocityY) && std::isfinite(velocityZ) && std::isfinite(forceX) &&
               std::isfinite(forceY) && std::isfinite(forceZ);
    }
};

static_assert(Engine::Net::WireSize(ShootingInfoSnapshot{}) == ShootingInfoSnapshot::WireSize);

}  // namespace Vantor
