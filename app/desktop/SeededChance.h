#pragma once
// A player's own randomness, drawn from the run's --seed and apart from the
// game's: the same seed gives the same hand on every machine, compiler and
// standard library (see engine::RandomSequence). One draw per statement.
#include <cmath>
#include <cstdint>

#include "engine/core/Random.h"

namespace host {

class SeededChance {
public:
    /// salt keeps two kinds given the same seed from drawing the same numbers.
    SeededChance(uint32_t seed, uint32_t salt) : mSequence(seed * 2654435761u ^ salt) {}

    /// Uniform in [0, 1).
    float unit() { return mSequence.random01(); }
    /// Uniform in [lo, hi).
    float between(float lo, float hi) { return mSequence.rangeFloat(lo, hi); }
    /// Normal with mean 0 and the given spread (Box-Muller).
    float normal(float spread)
    {
        const float u = 1.f - unit(); // (0, 1]: the log stays finite
        const float v = unit();
        return spread * std::sqrt(-2.f * std::log(u)) * std::cos(6.2831853f * v);
    }

private:
    engine::RandomSequence mSequence;
};

} // namespace host
