#pragma once
// The one shared random engine; seed it for reproducible tests and replays.
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class Random {
public:
    static std::mt19937& engine();
    static void seed(uint32_t value);
    /// Uniform integer in [min, max] (both included); max < min gives min.
    static int rangeInt(int min, int max);
    /// Uniform real in [min, max).
    static float rangeFloat(float min, float max);
    /// Uniform real in [0, 1).
    static float random01();
    /// Index drawn with probability proportional to its weight; -1 when empty or no weight is positive.
    static int choose(const std::vector<float>& weights);
};

} // namespace engine
