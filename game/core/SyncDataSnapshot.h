#pragma once
#include <string>

#include "game/core/EBallState.h"
#include "game/core/ECameraState.h"
#include "game/core/EGameState.h"

namespace Engine::Net {
class NetworkWriter;
class NetworkReader;
}  // namespace Engine::Net

// A golfer's view of the running turn, sent whole to the other device when
// the match is resynchronised. Wire order is declared order.
struct SyncDataSnapshot {
    EGameState gameState = EGameState::None;  // int32
    int round = 0;                            // packed
    int currentGolfId = 0;                    // packed
    std::string ballItemId;
    Vantor::EBallState ballState = Vantor::EBallState::None;  // int32
    float ballPosX = 0, ballPosY = 0, ballPosZ = 0;
    float velocityX = 0, velocityY = 0, velocityZ = 0;
    float frictionFactor = 0;
    ECameraState camState = ECameraState::None;  // int32
    float camPosX = 0, camPosY = 0, camPosZ = 0;
    float camRotX = 0, camRotY = 0, camRotZ = 0, camRotW = 0;
    float camEulerY = 0;
    float camDamping = 0;
    float camChaseSpeed = 0;
    float camWantedPosX = 0, camWantedPosY = 0, camWantedPosZ = 0;

    void Serialize(Engine::Net::NetworkWriter& w) const;
    void Deserialize(Engine::Net::NetworkReader& r);
    bool operator==(const SyncDataSnapshot&) const = default;
};
