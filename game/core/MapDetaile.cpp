/*
 * Draws a tee name by random index from the map's shared array.
 */
#include "game/core/MapDetaile.h"

#include "engine/scene/World.h"

std::string MapDetaile::GetRandomTee() const {
    // A null or empty array returns before the draw, so the random source does not advance.
    if (!teeArr || teeArr->empty()) return {};
    int i = Engine::World::Current().random.Range(0, static_cast<int>(teeArr->size()));
    return (*teeArr)[static_cast<size_t>(i)];
}
