/*
 * Names the layer numbers of the surfaces as plain integers; those that also appear in EFieldType
 * must keep equal values in both.
 */
#pragma once

// The physics layers of the course's surfaces.
struct FieldDefine {
    static constexpr int WATER = 4;
    static constexpr int FAIRWAY = 12;
    static constexpr int ROUGH = 13;
    static constexpr int ROAD = 14;
    static constexpr int BUNKER = 15;
    // Grass, leaf and asphalt have no counterpart in EFieldType.
    static constexpr int GRASS = 16;
    static constexpr int LEAF = 18;
    static constexpr int ASPHALT = 19;
    static constexpr int FAIRWAY2 = 20;
    static constexpr int ROCK = 22;
};
