#pragma once
#include "game/core/EBallFlightType.h"

namespace Engine::Net {
class NetworkWriter;
class NetworkReader;
}  // namespace Engine::Net

namespace Vantor {

// The shot record: the only thing the shooting device sends about a shot.
// Both devices fly their own copy of the ball from it. 29 bytes on the wire,
// fields in this order.
struct ShootingInfoSnapshot {
    static constexpr int WireSize = 29;

    EBallFlightType flightType = EBallFlightType::None;
    bool isPerfect = false;
    float velocityX = 0, velocityY = 0, velocityZ = 0;
    float forceX = 0;  // sideways wind term
    float forceY = 0;  // curve power
    float forceZ = 0;  // head or tail wind term

    void Serialize(Engine::Net::NetworkWriter& w) const;
    void Deserialize(Engine::Net::NetworkReader& r);
    bool operator==(const ShootingInfoSnapshot&) const = default;
};

}  // namespace Vantor
