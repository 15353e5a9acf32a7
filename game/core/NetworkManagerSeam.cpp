/*
 * Answers with fixed defaults, a game type of None and not all-in, while Get and Set pass to the
 * World's SeamSlot, which creates this default on first use.
 */
#include "game/core/NetworkManagerSeam.h"

#include "game/core/SeamSlot.h"

EGameType NetworkManagerSeam::GameType() const {
    return EGameType::None;
}
bool NetworkManagerSeam::IsAllIn() const {
    return false;
}
NetworkManagerSeam& NetworkManagerSeam::Get(Engine::World& world) {
    return SeamSlot<NetworkManagerSeam>::Get(world);
}
void NetworkManagerSeam::Set(Engine::World& world, std::unique_ptr<NetworkManagerSeam> seam) {
    SeamSlot<NetworkManagerSeam>::Set(world, std::move(seam));
}
