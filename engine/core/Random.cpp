/*
 * Draws numbers and points from one Mersenne Twister per Random object. The float and point
 * methods go through Value, so each call moves the sequence on and the order of calls decides what
 * a seed replays.
 */
#include "engine/core/Random.h"

#include <random>

namespace Engine {

namespace {
constexpr uint32_t kSteps = 1u << 24;  // float has 24 bits of mantissa
}

struct Random::Source {
    std::mt19937 engine;
};

Random::Random(uint32_t seed) : source_(std::make_unique<Source>(Source{std::mt19937(seed)})) {}
// Defined here because unique_ptr needs the complete Source to delete it.
Random::~Random() = default;
Random::Random(const Random& other) : source_(std::make_unique<Source>(*other.source_)) {}
Random& Random::operator=(const Random& other) {
    *source_ = *other.source_;
    return *this;
}

void Random::Seed(uint32_t seed) {
    source_->engine.seed(seed);
}

float Random::Value() {
    // Integer in [0, 2^24] mapped onto [0, 1], so 0 and 1 are both reachable
    // and every step is exactly representable.
    std::uniform_int_distribution<uint32_t> d(0, kSteps);
    return static_cast<float>(d(source_->engine)) / static_cast<float>(kSteps);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(source_->engine);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

// Redrawing points outside the sphere keeps the spread even. About 52% of tries succeed, so the
// number of values used varies.
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrMagnitude() <= 1.f) return p;
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.x * p.x + p.y * p.y <= 1.f) return p;
    }
}

}  // namespace Engine
