/*
 * Writes a snapshot to a network stream and reads it back, field by field in one fixed order. The
 * two methods mirror each other, so a change to one needs the same change in the other.
 */
#include "game/core/SyncDataSnapshot.h"

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

// No field is named in the stream: a value added, dropped or moved on one side shifts what the
// other side reads after it.
void SyncDataSnapshot::Serialize(Engine::Net::NetworkWriter& w) const {
    w.WriteEnum(gameState);
    w.WriteInt(round);
    w.WriteInt(currentGolfId);
    w.WriteString(ballItemId);
    w.WriteEnum(ballState);
    for (float f : {ballPosX, ballPosY, ballPosZ, velocityX, velocityY, velocityZ, frictionFactor})
        w.WriteFloat(f);
    w.WriteEnum(camState);
    for (float f : {camPosX, camPosY, camPosZ, camRotX, camRotY, camRotZ, camRotW, camEulerY,
                    camDamping, camChaseSpeed, camWantedPosX, camWantedPosY, camWantedPosZ})
        w.WriteFloat(f);
}

void SyncDataSnapshot::Deserialize(Engine::Net::NetworkReader& r) {
    gameState = r.ReadEnum<EGameState>();
    round = r.ReadInt();
    currentGolfId = r.ReadInt();
    ballItemId = r.ReadString();
    ballState = r.ReadEnum<Vantor::EBallState>();
    // The list holds addresses so that each read lands in the member itself, in the order
    // Serialize wrote them.
    for (float* f :
         {&ballPosX, &ballPosY, &ballPosZ, &velocityX, &velocityY, &velocityZ, &frictionFactor})
        *f = r.ReadFloat();
    camState = r.ReadEnum<ECameraState>();
    for (float* f :
         {&camPosX, &camPosY, &camPosZ, &camRotX, &camRotY, &camRotZ, &camRotW, &camEulerY,
          &camDamping, &camChaseSpeed, &camWantedPosX, &camWantedPosY, &camWantedPosZ})
        *f = r.ReadFloat();
}
