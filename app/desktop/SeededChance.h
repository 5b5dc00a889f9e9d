#pragma once
// A player's own randomness, drawn from the run's --seed and apart from the
// game's: the same seed gives the same hand on every machine (the raw engine
// is fully specified; the standard distributions are not, so none is used).
#include <cmath>
#include <cstdint>
#include <random>

namespace host {

class SeededChance {
public:
    /// salt keeps two kinds given the same seed from drawing the same numbers.
    SeededChance(uint32_t seed, uint32_t salt) : mEngine(seed * 2654435761u ^ salt) {}

    /// Uniform in [0, 1).
    float unit() { return float(mEngine() >> 8) * (1.f / 16777216.f); }
    /// Uniform in [lo, hi).
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    /// Normal with mean 0 and the given spread (Box-Muller).
    float normal(float spread)
    {
        const float u = 1.f - unit(); // (0, 1]: the log stays finite
        const float v = unit();
        return spread * std::sqrt(-2.f * std::log(u)) * std::cos(6.2831853f * v);
    }

private:
    std::mt19937 mEngine;
};

} // namespace host
