#pragma once

namespace Vantor {

// Friction of the ball per surface; the course scene sets its own values.
struct Priction {
    float fairway = 0.5f;
    float rough = 0.6f;
    float road = 0.2f;
    float grass = 1.5f;
    float leaf = 2.f;
    float bunker = 2.f;
    float asphalt = 0.f;
    float fairway2 = 1.5f;

    Priction Copy() const { return *this; }
    bool operator==(const Priction&) const = default;
};

}  // namespace Vantor
