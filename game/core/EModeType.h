#pragma once

// Selects the mode record of a game.
enum class EModeType { None = 0, Test = 1, Singleplay = 2, Multiplay = 3, Tutorial = 4 };
