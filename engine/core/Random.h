#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace Engine {

// A device's shared random source. Seedable so tests replay exactly.
class Random {
public:
    explicit Random(uint32_t seed = 5489u);
    ~Random();
    // A copy goes on with the same sequence.
    Random(const Random& other);
    Random& operator=(const Random& other);
    void Seed(uint32_t seed);

    // Uniform in [0, 1]; both ends can come up.
    float Value();
    // Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends possible.
    float Range(float min, float max);
    Vector3 InsideUnitSphere();
    Vector2 InsideUnitCircle();

private:
    struct Source;  // the standard generator, kept out of this header
    std::unique_ptr<Source> source_;
};

}  // namespace Engine
