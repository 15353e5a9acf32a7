/*
 * Writes and reads a shot record field by field through the network streams.
 */
#include "game/core/ShootingInfoSnapshot.h"

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace Vantor {

// The values carry no names, so this order must match Deserialize exactly; swapping two floats on
// one side would silently exchange their meanings.
void ShootingInfoSnapshot::Serialize(Engine::Net::NetworkWriter& w) const {
    w.WriteEnum(flightType);
    w.WriteBool(isPerfect);
    w.WriteFloat(velocityX);
    w.WriteFloat(velocityY);
    w.WriteFloat(velocityZ);
    w.WriteFloat(forceX);
    w.WriteFloat(forceY);
    w.WriteFloat(forceZ);
}

void ShootingInfoSnapshot::Deserialize(Engine::Net::NetworkReader& r) {
    flightType = r.ReadEnum<EBallFlightType>();
    isPerfect = r.ReadBool();
    velocityX = r.ReadFloat();
    velocityY = r.ReadFloat();
    velocityZ = r.ReadFloat();
    forceX = r.ReadFloat();
    forceY = r.ReadFloat();
    forceZ = r.ReadFloat();
}

}  // namespace Vantor
