#pragma once

// The scoring rule; rule objects are named after these values.
enum class ERuleType { None = 0, LongHit = 1, AddOn = 2 };

const char* ToString(ERuleType type);
