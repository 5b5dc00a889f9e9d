/*
 * Feeds integer, real and weighted draws from one function-local Mersenne Twister, built from the
 * system's random device on first use; seed() restarts its sequence.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::engine()
{
    static std::mt19937 mt(std::random_device{}());
    return mt;
}

void Random::seed(uint32_t value)
{
    engine().seed(value);
}

int Random::rangeInt(int min, int max)
{
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max)(engine());
}

float Random::rangeFloat(float min, float max)
{
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine());
}

float Random::random01()
{
    return rangeFloat(0.0f, 1.0f);
}

int Random::choose(const std::vector<float>& weights)
{
    if (weights.empty()) return -1;
    if (weights.size() == 1) return 0;
    float total = 0.f;
    for (float w : weights)
        total += w;
    // Written as a negation so that a NaN total is rejected too.
    if (!(total > 0.f)) return -1;
    float r = random01() * total;
    float running = 0.f;
    int lastPositive = -1;
    // Weights {1,0,3} give running sums 1, 1, 4: r = 0.5 picks index 0, r = 2 picks index 2.
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running > r) return static_cast<int>(i);
        if (weights[i] > 0.f) lastPositive = static_cast<int>(i);
    }
    // Float rounding can leave r at the total; the last positive weight owns that edge.
    return lastPositive;
}

} // namespace engine
