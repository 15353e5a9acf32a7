#pragma once

// The surface a ball came to rest on; the values are the physics layers of
// the course's ground objects. None also stands for out of bounds.
enum class EFieldType {
    None = 0,
    Hazard = 4,
    Fairway = 12,
    Rough = 13,
    Road = 14,
    Bunker = 15,
    Fairway2 = 20,
    Rock = 22
};
